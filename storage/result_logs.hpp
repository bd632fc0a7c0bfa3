#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grading/grade_distribution.hpp"
#include "storage/log_repair.hpp"

namespace zensomat {

class Settings;

// One result of either mode in the shape of the combined table: Datum, Name, Fach/Thema,
// Art, Punkte/Fehler, Note, Beschreibung.
struct ResultRow {
    std::string date;
    std::string name;
    std::string subject;
    std::string kind;
    std::string score;
    std::string grade;
    std::string description;

    bool operator==(const ResultRow&) const = default;
};

// Fields of a complete row of each log: the points log has six, the dictation log seven.
inline constexpr std::size_t POINTS_LOG_FIELDS = 6;
inline constexpr std::size_t DICTATION_LOG_FIELDS = 7;

// A calculated result as the views log it; the texts are written as they are.
struct PointsResult {
    std::string_view name;
    std::string_view subject;
    double points = 0.0;
    std::string_view grade;
    std::string_view description;
};

struct DictationResult {
    std::string_view name;
    std::string_view topic;
    std::string_view kind;
    double errors = 0.0;
    std::string_view grade;
    std::string_view description;
};

// Appends one row, stamped with the time of now(), to noten_export.csv (header first when
// the file is new or empty). A torn row at the end of the log is set aside first and
// returned, so that the caller can tell the teacher; the new row then follows the last intact
// row. Every failure reaches the caller as Error and leaves the log as long as it was before
// the row; should a torn row have been set aside already, the failure's text says so.
std::optional<TornRow> append_points_row(const Settings& settings, const PointsResult& result);
// Appends one row to diktat_export.csv in the same way.
std::optional<TornRow> append_dictation_row(const Settings& settings,
                                            const DictationResult& result);

// Append the rows of several results in the same way, all stamped with the same time and
// laid out as single rows are, in one write: they land in the log all together or, on a
// failure, not at all.
std::optional<TornRow> append_points_rows(const Settings& settings,
                                          std::span<const PointsResult> results);
std::optional<TornRow> append_dictation_rows(const Settings& settings,
                                             std::span<const DictationResult> results);

// The rows of each log as result rows in file order; empty when the log is missing. A torn
// last row is no row; these readers leave it in the file. Throws Error when the log cannot
// be read or its intact part is not UTF-8.
std::vector<ResultRow> read_points_log(const Settings& settings);
std::vector<ResultRow> read_dictation_log(const Settings& settings);

// The rows of the points log followed by those of the dictation log, each in file order:
// the combined table before sorting, read into one table that is sized only once. A torn
// last row of either log is set aside and added to `torn`, also when the other log then
// fails to read, so that the teacher hears of it in any case.
std::vector<ResultRow> read_combined_rows(const Settings& settings, std::vector<TornRow>& torn);

// The grade distribution of the dictation log: the grade of every record with at least
// six fields (its sixth), counted by GradeDistribution::add_grade. A torn last row is set
// aside first and handed back, so that the caller can tell the teacher.
struct LogDistribution {
    GradeDistribution grades;
    std::optional<TornRow> torn;
};
// Nothing when the log does not exist. Throws Error when the log's folder cannot be made or
// the log cannot be read or its intact part is not UTF-8; the log is then left as it is.
std::optional<LogDistribution> read_dictation_distribution(const Settings& settings);

}  // namespace zensomat
