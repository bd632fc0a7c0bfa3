// The dictation view's grade distribution, read from its log by the core over any file
// content. It fails only with Error, and only for a log whose intact part is not UTF-8,
// which it leaves as it is; otherwise it sets a torn last row aside byte for byte and counts
// the grade (sixth field) of every record after the header that has at least six fields,
// which covers every row that the dictation log reader makes of the same file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "fuzz/fuzz_target.hpp"
#include "fuzz/scratch_settings.hpp"
#include "grading/grade_distribution.hpp"
#include "grading/grade_notation.hpp"
#include "storage/csv.hpp"
#include "storage/log_repair.hpp"
#include "storage/result_files.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"

namespace zensomat::fuzz {

namespace {

// The distribution as the records of the intact text give it, header left out.
GradeDistribution distribution_of_records(std::string_view sound_text) {
    GradeDistribution grades;
    bool header = true;
    for_each_csv_record(sound_text, [&](std::vector<std::string>& fields) {
        if (header) {
            header = false;
        } else if (fields.size() >= 6) {
            grades.add_grade(fields[5]);
        }
    });
    return grades;
}

void check_base_grade(std::string_view grade) {
    const int base = base_grade(grade);
    const bool digit_first = !grade.empty() && grade.front() >= '0' && grade.front() <= '9';
    require(digit_first ? base == grade.front() - '0' : base == 6,
            "the base grade is the leading digit, otherwise 6");
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    const Settings& settings = scratch_settings();
    const std::string_view input = as_text(data, size);
    const std::filesystem::path log = dictation_log_file(settings);
    write_bytes(log, input);

    std::optional<LogDistribution> distribution;
    bool read = false;
    try {
        distribution = read_dictation_distribution(settings);
        read = true;
    } catch (const Error&) {
    }
    const std::size_t intact = intact_length(input, DICTATION_LOG_FIELDS);
    require(read == is_valid_utf8(input.substr(0, intact)),
            "the log is refused exactly when its intact part is not UTF-8");
    require(!read || distribution.has_value(), "an existing log gives a distribution");
    const std::optional<TornRow> torn = distribution ? distribution->torn : std::nullopt;
    require(torn.has_value() == (read && intact < input.size()),
            "a torn row is set aside exactly when the log can be read");
    require(require_torn_row_kept(log, input, torn) == (torn ? intact : input.size()),
            "only the torn row leaves the log");
    if (!read) {
        return 0;
    }

    const GradeDistribution& grades = distribution->grades;
    require(grades == distribution_of_records(input.substr(0, intact)),
            "every record after the header with a sixth field counts its grade");
    GradeDistribution of_rows;
    for (const ResultRow& row : read_dictation_log(settings)) {
        check_base_grade(row.grade);
        of_rows.add_grade(row.grade);
    }
    require(of_rows.total() <= grades.total(), "every row of the table is counted");
    for (int grade = 1; grade <= 6; ++grade) {
        require(of_rows.count(grade) <= grades.count(grade), "every row's grade is counted");
    }
    return 0;
}
