#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zensomat {

// One result of either mode in the shape of the combined table.
struct UnifiedRow {
    std::string datum;
    std::string name;
    std::string fach_thema;
    std::string art;
    std::string punkte_fehler;
    std::string note;
    std::string beschreibung;

    bool operator==(const UnifiedRow&) const = default;
};

// Appends one row to noten_export.csv (header first when the file is new or empty).
// Every failure reaches the caller as Error.
void schreibe_csv_zeile(std::string_view name, std::string_view fach, double punkte,
                        std::string_view note, std::string_view beschreibung);
// Appends one row to diktat_export.csv.
void diktat_csv_zeile(std::string_view name, std::string_view thema, std::string_view art,
                      double fehler, std::string_view note, std::string_view beschreibung);

// The rows of each log as unified rows in file order; empty when the log is missing.
// Throws Error when the log cannot be read or is not UTF-8.
std::vector<UnifiedRow> _read_noten_csv_rows();
std::vector<UnifiedRow> _read_diktat_csv_rows();

// The rows of the points log followed by those of the dictation log, each in file order:
// the combined table before sorting, read into one table that is sized only once.
std::vector<UnifiedRow> read_both_logs();

// Calls `on_record` for every record of a log after its first one; it may move the
// fields out. Throws Error when
// the file cannot be read or is not UTF-8.
void for_each_log_record(const std::filesystem::path& log,
                         const std::function<void(std::vector<std::string>&)>& on_record);

}  // namespace zensomat
