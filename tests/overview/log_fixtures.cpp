/*
 * Writes log files straight into the folders below a test's home, so that the code under test
 * reads them as if they had grown there. Rows go through append_csv_row, so quoting and line ends
 * are those of the real CSV writer, but neither the number of fields nor their content is checked
 * here. The settings from result_folders name the same folders that the log writers use, so the
 * two fit together without further setup.
 */
#include "tests/overview/log_fixtures.hpp"

#include <string_view>

#include "common/platform.hpp"
#include "storage/csv.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat::test {

namespace {

void write_log(const std::filesystem::path& log, const LogRow& header,
               const std::vector<LogRow>& rows) {
    std::string text;
    const auto append = [&](const LogRow& row) {
        // The views borrow the row's strings, so the row has to live until append_csv_row has
        // copied them into text.
        const std::vector<std::string_view> fields(row.begin(), row.end());
        append_csv_row(text, fields);
    };
    append(header);
    for (const LogRow& row : rows) {
        append(row);
    }
    write_file(log, text);
}

}  // namespace

std::filesystem::path csv_folder() { return home() / "Ergebnisse"; }
std::filesystem::path pdf_folder() { return home() / "Berichte"; }

Settings result_folders() {
    // Settings takes its paths as UTF-8 text, hence the conversion.
    return Settings(path_to_utf8(csv_folder()), path_to_utf8(pdf_folder()));
}

void write_points_log(const std::vector<LogRow>& rows) {
    write_log(csv_folder() / "noten_export.csv",
              {"Datum", "Name", "Fach", "Punkte", "Note", "Beschreibung"}, rows);
}

void write_dictation_log(const std::vector<LogRow>& rows) {
    write_log(csv_folder() / "diktat_export.csv",
              {"Datum", "Name", "Diktat-Thema", "Art", "Fehler", "Note", "Beschreibung"}, rows);
}

void write_sample_class_logs() {
    // The rows are deliberately out of order and include two pupils whose names differ only in
    // case, so a test that reads them back also exercises sorting and grouping.
    write_points_log({
        {"07.03.2025 14:05", "Ömer", "Mathe", "40.0", "2-", "gut (2-)"},
        {"01.03.2025 09:00", "anna", "Mathe", "45.0", "2", "gut (2)"},
        {"05.03.2025 10:00", "Zoe", "Sachkunde", "30.0", "4", "ausreichend (4)"},
    });
    write_dictation_log({
        {"02.03.2025 08:00", "Anna", "Herbst", "Hördiktat", "2.5", "2-", "gut (2-)"},
        {"7.3.25", "Ömer", "Tiere", "Schleichdiktat", "0.0", "1", "sehr gut (1)"},
        {"01.03.2025 09:00", "anna", "Ferien", "klassisches Diktat", "6.0", "3-",
         "befriedigend (3-)"},
    });
}

}  // namespace zensomat::test
