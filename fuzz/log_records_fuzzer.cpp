// The dictation view's grade distribution reads the log by itself: record by record,
// the grade from the sixth field, its base grade by grundnote. Over any file content it
// fails only with Error, and only for a log whose sound part is not UTF-8, which it leaves
// as it is; otherwise it sets a torn last row aside byte for byte and sees the same records
// as the dictation log reader, whose rows are exactly those with all seven fields.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "fuzz/fuzz_target.hpp"
#include "fuzz/scratch_csv_folder.hpp"
#include "grading/grade_notation.hpp"
#include "storage/log_repair.hpp"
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
    std::optional<TornRow> torn;
    try {
        torn = for_each_log_record(log, DIKTAT_FIELDS, [&](std::vector<std::string>& fields) {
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
    const std::size_t sound = sound_length(input, DIKTAT_FIELDS);
    require(read == is_valid_utf8(input.substr(0, sound)),
            "the log is refused exactly when its sound part is not UTF-8");
    require(torn.has_value() == (read && sound < input.size()),
            "a torn row is set aside exactly when the log can be read");
    require(require_torn_row_kept(log, input, torn) == (torn ? sound : input.size()),
            "only the torn row leaves the log");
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
