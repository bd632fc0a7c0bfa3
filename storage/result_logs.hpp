#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/grade_distribution.hpp"
#include "storage/log_repair.hpp"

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

// Fields of a complete row of each log: the points log has six, the dictation log seven.
inline constexpr std::size_t NOTEN_FIELDS = 6;
inline constexpr std::size_t DIKTAT_FIELDS = 7;

// Appends one row to noten_export.csv (header first when the file is new or empty). A torn
// row at the end of the log is set aside first and returned, so that the caller can tell
// the teacher; the new row then follows the last sound row. Every failure reaches the
// caller as Error and leaves the log as long as it was before the row; should a torn row
// have been set aside already, the failure's text says so.
std::optional<TornRow> schreibe_csv_zeile(std::string_view name, std::string_view fach,
                                          double punkte, std::string_view note,
                                          std::string_view beschreibung);
// Appends one row to diktat_export.csv in the same way.
std::optional<TornRow> diktat_csv_zeile(std::string_view name, std::string_view thema,
                                        std::string_view art, double fehler,
                                        std::string_view note, std::string_view beschreibung);

// The rows of each log as unified rows in file order; empty when the log is missing. A torn
// last row is no row; these readers leave it in the file. Throws Error when the log cannot
// be read or its sound part is not UTF-8.
std::vector<UnifiedRow> _read_noten_csv_rows();
std::vector<UnifiedRow> _read_diktat_csv_rows();

// The rows of the points log followed by those of the dictation log, each in file order:
// the combined table before sorting, read into one table that is sized only once. A torn
// last row of either log is set aside and added to `torn`, also when the other log then
// fails to read, so that the teacher hears of it in any case.
std::vector<UnifiedRow> read_both_logs(std::vector<TornRow>& torn);

// The grade distribution of the dictation log: the grade of every record with at least
// six fields (its sixth), counted by GradeDistribution::add_grade. A torn last row is set
// aside first and handed back, so that the caller can tell the teacher.
struct LogDistribution {
    GradeDistribution grades;
    std::optional<TornRow> torn;
};
// Nothing when the log does not exist. Throws Error when the log's folder cannot be made or
// the log cannot be read or its sound part is not UTF-8; the log is then left as it is.
std::optional<LogDistribution> read_dictation_distribution();

// Calls `on_record` for every record of a log after its first one; it may move the
// fields out. A torn last row is set aside first and returned. Throws Error when the file
// cannot be read or its sound part is not UTF-8; the log is then left as it is.
std::optional<TornRow> for_each_log_record(
    const std::filesystem::path& log, std::size_t fields_per_row,
    const std::function<void(std::vector<std::string>&)>& on_record);

}  // namespace zensomat
