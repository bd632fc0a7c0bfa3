// Both result log readers over any file content. A log whose intact part (everything but
// a torn last row) is not UTF-8 is refused with Error and left as it is; any other log is
// read, every row keeps the defaults of the result row, and the rows written back in the
// log's dialect read back unchanged. Reading both logs for the overview sets a torn last
// row aside, byte for byte, and reads the same rows as the readers that leave it in place.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "fuzz/fuzz_target.hpp"
#include "fuzz/scratch_settings.hpp"
#include "storage/csv.hpp"
#include "storage/log_repair.hpp"
#include "storage/result_files.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"

namespace zensomat::fuzz {

namespace {

std::vector<std::string_view> points_columns(const ResultRow& row) {
    return {row.date, row.name, row.subject, row.score, row.grade, row.description};
}

std::vector<std::string_view> dictation_columns(const ResultRow& row) {
    return {row.date, row.name, row.subject, row.kind, row.score, row.grade, row.description};
}

bool points_kind(std::string_view kind) { return kind == "Lernzielkontrolle"; }
bool dictation_kind(std::string_view kind) { return !kind.empty(); }

struct Log {
    std::filesystem::path (*file)(const Settings&);
    std::size_t fields_per_row;
    std::vector<ResultRow> (*read)(const Settings&);
    std::string_view header;
    // The row as the log's writer lays it out.
    std::vector<std::string_view> (*columns)(const ResultRow&);
    bool (*kind_keeps_default)(std::string_view);
};

const Log POINTS_LOG{points_log_file, POINTS_LOG_FIELDS, read_points_log,
                     "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n", points_columns,
                     points_kind};
const Log DICTATION_LOG{dictation_log_file, DICTATION_LOG_FIELDS, read_dictation_log,
                        "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n",
                        dictation_columns, dictation_kind};

bool all_utf8(const ResultRow& row) {
    for (const std::string* field : {&row.date, &row.name, &row.subject, &row.kind,
                                     &row.score, &row.grade, &row.description}) {
        if (!is_valid_utf8(*field)) {
            return false;
        }
    }
    return true;
}

bool readable(const Log& log, std::string_view bytes) {
    return is_valid_utf8(bytes.substr(0, intact_length(bytes, log.fields_per_row)));
}

// The rows of `log` after `bytes` were written to it; nothing when the reader refused.
std::optional<std::vector<ResultRow>> read_log(const Log& log, std::string_view bytes) {
    const Settings& settings = scratch_settings();
    write_bytes(log.file(settings), bytes);
    std::optional<std::vector<ResultRow>> rows;
    try {
        rows = log.read(settings);
    } catch (const Error&) {
    }
    require_torn_row_kept(log.file(settings), bytes, std::nullopt);
    return rows;
}

std::vector<ResultRow> check_log(const Log& log, std::string_view input) {
    const std::optional<std::vector<ResultRow>> rows = read_log(log, input);
    require(rows.has_value() == readable(log, input),
            "a log is refused exactly when its intact part is not UTF-8");
    if (!rows) {
        return {};
    }
    for (const ResultRow& row : *rows) {
        require(!row.subject.empty(), "an empty Fach/Thema reads as \"-\"");
        require(log.kind_keeps_default(row.kind),
                "Art is \"Lernzielkontrolle\" or defaults to \"Diktat\"");
        require(all_utf8(row), "the fields of a UTF-8 log are UTF-8");
    }
    std::string written(log.header);
    for (const ResultRow& row : *rows) {
        append_csv_row(written, log.columns(row));
    }
    require(read_log(log, written) == rows, "rows written back read back unchanged");
    return *rows;
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    const Settings& settings = scratch_settings();
    const std::string_view input = as_text(data, size);

    write_bytes(points_log_file(settings), input);
    write_bytes(dictation_log_file(settings), input);
    std::vector<TornRow> torn;
    std::optional<std::vector<ResultRow>> both;
    try {
        both = read_combined_rows(settings, torn);
    } catch (const Error&) {
    }
    require(both.has_value() == (readable(POINTS_LOG, input) && readable(DICTATION_LOG, input)),
            "both logs together are refused exactly when one of them cannot be read");
    for (const Log* log : {&POINTS_LOG, &DICTATION_LOG}) {
        std::optional<TornRow> own;
        for (const TornRow& row : torn) {
            if (row.log == log->file(settings)) {
                require(!own, "a log has at most one torn row");
                own = row;
            }
        }
        const std::size_t intact = intact_length(input, log->fields_per_row);
        require(own.has_value() == (readable(*log, input) && intact < input.size()),
                "a torn row is set aside exactly when its log can be read");
        const std::size_t stayed = require_torn_row_kept(log->file(settings), input, own);
        require(stayed == (own ? intact : input.size()), "only the torn row leaves the log");
    }

    std::vector<ResultRow> expected = check_log(POINTS_LOG, input);
    const std::vector<ResultRow> dictation = check_log(DICTATION_LOG, input);
    expected.insert(expected.end(), dictation.begin(), dictation.end());
    require(!both || *both == expected,
            "both logs read together are points rows, then dictation rows");
    return 0;
}
