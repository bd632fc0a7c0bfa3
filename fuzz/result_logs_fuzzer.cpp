// Both result log readers over any file content. A log whose sound part (everything but
// a torn last row) is not UTF-8 is refused with Error and left as it is; any other log is
// read, every row keeps the defaults of the unified row, and the rows written back in the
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
#include "fuzz/scratch_csv_folder.hpp"
#include "storage/csv.hpp"
#include "storage/log_repair.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"

namespace zensomat::fuzz {

namespace {

std::vector<std::string_view> noten_columns(const UnifiedRow& row) {
    return {row.datum, row.name, row.fach_thema, row.punkte_fehler, row.note, row.beschreibung};
}

std::vector<std::string_view> diktat_columns(const UnifiedRow& row) {
    return {row.datum,         row.name, row.fach_thema,  row.art,
            row.punkte_fehler, row.note, row.beschreibung};
}

bool noten_art(std::string_view art) { return art == "Lernzielkontrolle"; }
bool diktat_art(std::string_view art) { return !art.empty(); }

struct Log {
    std::filesystem::path (*file)();
    std::size_t fields_per_row;
    std::vector<UnifiedRow> (*read)();
    std::string_view header;
    // The row as the log's writer lays it out.
    std::vector<std::string_view> (*columns)(const UnifiedRow&);
    bool (*art_keeps_default)(std::string_view);
};

const Log NOTEN{get_noten_export_file, NOTEN_FIELDS, _read_noten_csv_rows,
                "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n", noten_columns, noten_art};
const Log DIKTAT{get_diktat_export_file, DIKTAT_FIELDS, _read_diktat_csv_rows,
                 "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n", diktat_columns,
                 diktat_art};

bool all_utf8(const UnifiedRow& row) {
    for (const std::string* field : {&row.datum, &row.name, &row.fach_thema, &row.art,
                                     &row.punkte_fehler, &row.note, &row.beschreibung}) {
        if (!is_valid_utf8(*field)) {
            return false;
        }
    }
    return true;
}

bool readable(const Log& log, std::string_view bytes) {
    return is_valid_utf8(bytes.substr(0, sound_length(bytes, log.fields_per_row)));
}

// The rows of `log` after `bytes` were written to it; nothing when the reader refused.
std::optional<std::vector<UnifiedRow>> read_log(const Log& log, std::string_view bytes) {
    write_bytes(log.file(), bytes);
    std::optional<std::vector<UnifiedRow>> rows;
    try {
        rows = log.read();
    } catch (const Error&) {
    }
    require_torn_row_kept(log.file(), bytes, std::nullopt);
    return rows;
}

std::vector<UnifiedRow> check_log(const Log& log, std::string_view input) {
    const std::optional<std::vector<UnifiedRow>> rows = read_log(log, input);
    require(rows.has_value() == readable(log, input),
            "a log is refused exactly when its sound part is not UTF-8");
    if (!rows) {
        return {};
    }
    for (const UnifiedRow& row : *rows) {
        require(!row.fach_thema.empty(), "an empty Fach/Thema reads as \"-\"");
        require(log.art_keeps_default(row.art), "Art is \"Lernzielkontrolle\" or defaults to \"Diktat\"");
        require(all_utf8(row), "the fields of a UTF-8 log are UTF-8");
    }
    std::string written(log.header);
    for (const UnifiedRow& row : *rows) {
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
    scratch_csv_folder();
    const std::string_view input = as_text(data, size);

    write_bytes(get_noten_export_file(), input);
    write_bytes(get_diktat_export_file(), input);
    std::vector<TornRow> torn;
    std::optional<std::vector<UnifiedRow>> both;
    try {
        both = read_both_logs(torn);
    } catch (const Error&) {
    }
    require(both.has_value() == (readable(NOTEN, input) && readable(DIKTAT, input)),
            "both logs together are refused exactly when one of them cannot be read");
    for (const Log* log : {&NOTEN, &DIKTAT}) {
        std::optional<TornRow> own;
        for (const TornRow& row : torn) {
            if (row.log == log->file()) {
                require(!own, "a log has at most one torn row");
                own = row;
            }
        }
        const std::size_t sound = sound_length(input, log->fields_per_row);
        require(own.has_value() == (readable(*log, input) && sound < input.size()),
                "a torn row is set aside exactly when its log can be read");
        const std::size_t stayed = require_torn_row_kept(log->file(), input, own);
        require(stayed == (own ? sound : input.size()), "only the torn row leaves the log");
    }

    std::vector<UnifiedRow> expected = check_log(NOTEN, input);
    const std::vector<UnifiedRow> diktat = check_log(DIKTAT, input);
    expected.insert(expected.end(), diktat.begin(), diktat.end());
    require(!both || *both == expected, "both logs read together are points rows, then dictation rows");
    return 0;
}
