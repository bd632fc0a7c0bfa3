// The dictation view's grade distribution reads the log by itself: record by record,
// the grade from the sixth field, its base grade by grundnote. Over any file content it
// fails only with Error, and only for a log that is not UTF-8; it sees the same records
// as the dictation log reader, whose rows are exactly those with all seven fields.

#include <string>
#include <string_view>
#include <vector>

#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "fuzz/fuzz_target.hpp"
#include "fuzz/scratch_csv_folder.hpp"
#include "grading/grade_notation.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"

namespace zensomat::fuzz {

namespace {

void check_grundnote(std::string_view note) {
    const int grade = grundnote(note);
    const bool digit_first = !note.empty() && note.front() >= '0' && note.front() <= '9';
    require(digit_first ? grade == note.front() - '0' : grade == 6,
            "the base grade is the leading digit, otherwise 6");
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    scratch_csv_folder();
    const std::string_view input = as_text(data, size);
    const std::filesystem::path log = get_diktat_export_file();
    write_bytes(log, input);

    // The grades of the records that the table reader also turns into rows.
    std::vector<std::string> full_row_notes;
    bool read = false;
    try {
        for_each_log_record(log, [&](std::vector<std::string>& fields) {
            if (fields.size() < 6) {
                return;
            }
            check_grundnote(fields[5]);
            if (fields.size() >= 7) {
                full_row_notes.push_back(std::move(fields[5]));
            }
        });
        read = true;
    } catch (const Error&) {
    }
    require(read == is_valid_utf8(input), "the log is refused exactly when it is not UTF-8");
    if (!read) {
        return 0;
    }

    std::vector<std::string> row_notes;
    for (UnifiedRow& row : _read_diktat_csv_rows()) {
        row_notes.push_back(std::move(row.note));
    }
    require(row_notes == full_row_notes, "distribution and table read the same records");
    return 0;
}
