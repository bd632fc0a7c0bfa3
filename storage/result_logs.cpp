#include "storage/result_logs.hpp"

#include <array>
#include <cstdio>
#include <span>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/number_text.hpp"
#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "common/unicode.hpp"
#include "storage/csv.hpp"
#include "storage/settings.hpp"

namespace zensomat {

namespace {

constexpr std::array<std::string_view, 6> NOTEN_HEADER = {
    "Datum", "Name", "Fach", "Punkte", "Note", "Beschreibung"};
constexpr std::array<std::string_view, 7> DIKTAT_HEADER = {
    "Datum", "Name", "Diktat-Thema", "Art", "Fehler", "Note", "Beschreibung"};

// What the log holds at its end decides what must precede the new row: a header when
// the file is new or empty (otherwise the readers would drop the row as the header),
// a line end when a hand edit left the last row open (otherwise two rows would merge).
std::string prefix_for(std::FILE* file, bool existed, std::span<const std::string_view> header) {
    std::string prefix;
    long size = 0;
    if (existed && std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    if (size <= 0) {
        append_csv_row(prefix, header);
        return prefix;
    }
    if (std::fseek(file, -1, SEEK_END) == 0) {
        const int last = std::fgetc(file);
        if (last != EOF && last != '\n' && last != '\r') {
            prefix = "\r\n";
        }
    }
    return prefix;
}

void append_log_row(const std::filesystem::path& log, std::span<const std::string_view> header,
                    std::initializer_list<std::string_view> row) {
    std::error_code error;
    const bool existed = std::filesystem::exists(log, error);
    std::FILE* file = open_file(log, "a+b");
    if (!file) {
        throw file_error(log, "kann nicht geöffnet werden", last_system_error());
    }
    std::string bytes;
    try {
        bytes = prefix_for(file, existed, header);
        append_csv_row(bytes, row);
        // Appending needs a positioning call after the reads above.
        std::fseek(file, 0, SEEK_END);
        write_all(file, bytes, log);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    close_checked(file, log);
}

std::string_view or_default(const std::string& text, std::string_view fallback) {
    return text.empty() ? fallback : std::string_view(text);
}

}  // namespace

void schreibe_csv_zeile(std::string_view name, std::string_view fach, double punkte,
                        std::string_view note, std::string_view beschreibung) {
    const std::filesystem::path log = get_noten_export_file();
    const std::string stamp = time_stamp_text();
    const std::string points = number_text(punkte);
    append_log_row(log, NOTEN_HEADER, {stamp, name, fach, points, note, beschreibung});
}

void diktat_csv_zeile(std::string_view name, std::string_view thema, std::string_view art,
                      double fehler, std::string_view note, std::string_view beschreibung) {
    const std::filesystem::path log = get_diktat_export_file();
    const std::string stamp = time_stamp_text();
    const std::string errors = number_text(fehler);
    append_log_row(log, DIKTAT_HEADER, {stamp, name, thema, art, errors, note, beschreibung});
}

void for_each_log_record(const std::filesystem::path& log,
                         const std::function<void(const std::vector<std::string>&)>& on_record) {
    const std::string text = read_whole_file(log);
    if (!is_valid_utf8(text)) {
        throw Error("Die Datei " + std::string("„") + path_to_utf8(log) +
                    "“ ist nicht in UTF-8 gespeichert und kann nicht gelesen werden.");
    }
    bool first = true;
    for_each_csv_record(text, [&](const std::vector<std::string>& record) {
        if (first) {
            first = false;
            return;
        }
        on_record(record);
    });
}

std::vector<UnifiedRow> _read_noten_csv_rows() {
    const std::filesystem::path log = get_noten_export_file();
    std::vector<UnifiedRow> rows;
    std::error_code error;
    if (!std::filesystem::exists(log, error)) {
        return rows;
    }
    for_each_log_record(log, [&](const std::vector<std::string>& f) {
        if (f.size() < 6) {
            return;
        }
        rows.push_back({f[0], f[1], std::string(or_default(f[2], "-")), "Lernzielkontrolle", f[3],
                        f[4], f[5]});
    });
    return rows;
}

std::vector<UnifiedRow> _read_diktat_csv_rows() {
    const std::filesystem::path log = get_diktat_export_file();
    std::vector<UnifiedRow> rows;
    std::error_code error;
    if (!std::filesystem::exists(log, error)) {
        return rows;
    }
    for_each_log_record(log, [&](const std::vector<std::string>& f) {
        if (f.size() < 7) {
            return;
        }
        rows.push_back({f[0], f[1], std::string(or_default(f[2], "-")),
                        std::string(or_default(f[3], "Diktat")), f[4], f[5], f[6]});
    });
    return rows;
}

}  // namespace zensomat
