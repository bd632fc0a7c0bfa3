#include "storage/log_repair.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "storage/csv.hpp"

namespace zensomat {

namespace {

// A lead byte followed by fewer continuation bytes than it announces. Only bytes that can
// lead a UTF-8 character count, so that a stray byte of another encoding is left alone.
bool ends_inside_character(std::string_view text) {
    std::size_t continuations = 0;
    for (auto byte = text.rbegin(); byte != text.rend() && continuations < 3; ++byte) {
        const auto value = static_cast<unsigned char>(*byte);
        if ((value & 0xC0) == 0x80) {
            ++continuations;
            continue;
        }
        if (value < 0xC2 || value > 0xF4) {
            return false;
        }
        const std::size_t length = value >= 0xF0 ? 4 : value >= 0xE0 ? 3 : 2;
        return continuations + 1 < length;
    }
    return false;
}

std::size_t field_count(std::string_view record) {
    std::size_t fields = 0;
    for_each_csv_record(record, [&](std::vector<std::string>& found) { fields = found.size(); });
    return fields;
}

std::string two_digits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// "noten_export.csv.unvollstaendige-zeile-2025-03-07_14-05-03.txt": beside its log and
// sorted after it, plain ASCII, and a text file, since it holds only part of a row.
std::string side_file_stem(const std::filesystem::path& log, const TimeStamp& moment) {
    return path_to_utf8(log.filename()) + ".unvollstaendige-zeile-" +
           std::to_string(moment.year) + "-" + two_digits(moment.month) + "-" +
           two_digits(moment.day) + "_" + two_digits(moment.hour) + "-" +
           two_digits(moment.minute) + "-" + two_digits(moment.second);
}

// A new file that did not exist before, so that an earlier set-aside row is never overwritten.
std::FILE* create_side_file(const std::filesystem::path& log, const TimeStamp& moment,
                            std::filesystem::path& created) {
    const std::string stem = side_file_stem(log, moment);
    for (int number = 1; number <= 1000; ++number) {
        const std::string suffix = number == 1 ? "" : "-" + std::to_string(number);
        created = log.parent_path() / path_from_utf8(stem + suffix + ".txt");
        if (std::FILE* file = open_file(created, "wbx", NewFileAccess::OwnerOnly)) {
            return file;
        }
        if (errno != EEXIST) {
            throw file_error(created, "kann nicht angelegt werden", last_system_error());
        }
    }
    throw file_error(created, "kann nicht angelegt werden",
                     std::make_error_code(std::errc::file_exists));
}

void remove_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

std::size_t intact_length(std::string_view text, std::size_t fields_per_row) {
    const UnendedRecord last = find_unended_record(text);
    if (last.begin == text.size()) {
        return text.size();
    }
    const std::string_view rest = text.substr(last.begin);
    const bool torn = last.quote_open || ends_inside_character(rest) ||
                      field_count(rest) < fields_per_row;
    return torn ? last.begin : text.size();
}

TornRow set_aside_torn_row(const std::filesystem::path& log, std::string_view text,
                           std::size_t intact, const TimeStamp& moment) {
    std::filesystem::path side;
    std::FILE* file = create_side_file(log, moment, side);
    try {
        write_all(file, text.substr(intact), side);
        if (!flush_to_disk(file)) {
            throw file_error(side, "kann nicht geschrieben werden", last_system_error());
        }
        std::FILE* closing = file;
        file = nullptr;
        close_checked(closing, side);
    } catch (...) {
        if (file) {
            std::fclose(file);
        }
        remove_quietly(side);
        throw;
    }
    std::error_code error;
    truncate_file(log, intact, error);
    if (error) {
        remove_quietly(side);
        throw file_error(log, "kann nicht repariert werden", error);
    }
    return {log, side};
}

std::string torn_row_notice(const TornRow& torn) {
    return "Die letzte Zeile der Datei „" + path_to_utf8(torn.log.filename()) +
           "“ war unvollständig. Vermutlich wurde das Speichern unterbrochen, etwa durch "
           "einen Absturz oder eine volle Festplatte.\n\n"
           "Damit keine weiteren Ergebnisse darin verloren gehen, wurde sie aus der Tabelle "
           "genommen. Ihr Inhalt ist unverändert aufbewahrt in:\n" +
           path_to_utf8(torn.kept_in) +
           "\n\nBitte prüfe diesen Eintrag und berechne die Note bei Bedarf noch einmal.";
}

}  // namespace zensomat
