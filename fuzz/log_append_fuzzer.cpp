// Whatever bytes a log ends with, a crash or a full disk having cut off its last row
// anywhere: the row that the program appends next reads back as the log's last row,
// unchanged, and every row before it reads back as it did before. A torn row that had to
// make room is kept, byte for byte, in a file of its own beside the log.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.hpp"
#include "common/time_stamp.hpp"
#include "fuzz/fuzz_target.hpp"
#include "fuzz/scratch_settings.hpp"
#include "storage/csv.hpp"
#include "storage/log_repair.hpp"
#include "storage/result_files.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"

namespace zensomat::fuzz {

namespace {

// Texts that need quotes, a doubled quote, a line break, characters beyond ASCII and the
// apostrophe that keeps a spreadsheet from running a text as a formula, so that the
// appended row itself cannot be read back by luck.
constexpr std::string_view NAME = "Öztürk; \"Ayşe\"\r\nzweite Zeile";
constexpr std::string_view TOPIC = "=Frühling";
constexpr TimeStamp NOW{2025, 3, 7, 14, 5, 3};

struct Log {
    std::filesystem::path (*file)(const Settings&);
    std::vector<ResultRow> (*read)(const Settings&);
    std::optional<TornRow> (*append)(const Settings&);
    ResultRow appended;
    std::vector<std::string_view> appended_fields;
};

std::optional<TornRow> append_points(const Settings& settings) {
    return append_points_row(settings, {NAME, TOPIC, 47.0, "2+", "gut (2+)"});
}

std::optional<TornRow> append_dictation(const Settings& settings) {
    return append_dictation_row(settings, {NAME, TOPIC, "Hördiktat", 2.5, "2-", "gut (2-)"});
}

const Log POINTS_LOG{points_log_file,
                     read_points_log,
                     append_points,
                {"07.03.2025 14:05", std::string(NAME), std::string(TOPIC), "Lernzielkontrolle",
                 "47.0", "2+", "gut (2+)"},
                {"07.03.2025 14:05", NAME, TOPIC, "47.0", "2+", "gut (2+)"}};
const Log DICTATION_LOG{dictation_log_file,
                        read_dictation_log,
                        append_dictation,
                 {"07.03.2025 14:05", std::string(NAME), std::string(TOPIC), "Hördiktat", "2.5",
                  "2-", "gut (2-)"},
                 {"07.03.2025 14:05", NAME, TOPIC, "Hördiktat", "2.5", "2-", "gut (2-)"}};

// The rows as the readers see them; nothing when the log is not UTF-8.
std::optional<std::vector<ResultRow>> rows_of(const Log& log) {
    try {
        return log.read(scratch_settings());
    } catch (const Error&) {
        return std::nullopt;
    }
}

void check_append(const Log& log, std::string_view input) {
    const Settings& settings = scratch_settings();
    const std::filesystem::path file = log.file(settings);
    write_bytes(file, input);
    const std::optional<std::vector<ResultRow>> before = rows_of(log);

    std::optional<TornRow> torn;
    try {
        torn = log.append(settings);
    } catch (const Error&) {
        fail("appending to any log succeeds while the disk takes it");
    }
    const std::size_t stayed = require_torn_row_kept(file, input, torn);

    std::string row;
    append_csv_row(row, log.appended_fields);
    const std::string after_bytes = read_bytes(file);
    require(after_bytes.ends_with(row), "the log ends with the appended row's bytes");
    require(after_bytes.size() - row.size() >= stayed, "nothing of the kept bytes is overwritten");

    const std::optional<std::vector<ResultRow>> after = rows_of(log);
    require(after.has_value() == before.has_value(),
            "appending a row does not change whether the log can be read");
    if (!after) {
        return;
    }
    require(!after->empty() && after->back() == log.appended,
            "the appended row reads back as the log's last row, unchanged");
    require(std::vector<ResultRow>(after->begin(), after->end() - 1) == *before,
            "every row before it reads back as before");
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    set_clock([] { return NOW; });
    const std::string_view input = as_text(data, size);
    check_append(POINTS_LOG, input);
    check_append(DICTATION_LOG, input);
    return 0;
}
