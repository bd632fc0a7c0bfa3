#include "storage/result_logs.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <span>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/number_text.hpp"
#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "common/unicode.hpp"
#include "storage/csv.hpp"
#include "storage/log_repair.hpp"
#include "storage/result_files.hpp"
#include "storage/settings.hpp"

namespace zensomat {

namespace {

// A row takes about a hundred bytes: room for two million rows and more, a school's
// archive of many years, which the overview still reads in a few seconds.
constexpr std::size_t MAX_RESULT_LOG_SIZE = std::size_t{256} << 20;

constexpr std::array<std::string_view, POINTS_LOG_FIELDS> POINTS_HEADER = {
    "Datum", "Name", "Fach", "Punkte", "Note", "Beschreibung"};
constexpr std::array<std::string_view, DICTATION_LOG_FIELDS> DICTATION_HEADER = {
    "Datum", "Name", "Diktat-Thema", "Art", "Fehler", "Note", "Beschreibung"};

// What the intact log holds at its end decides what must precede the new row: a header
// when the file is new or empty (otherwise the readers would drop the row as the header),
// the LF of a line end that was cut after its CR, and a whole line end when a hand edit
// left the last row open (otherwise two rows would merge).
std::string bytes_before_new_row(std::string_view intact,
                                 std::span<const std::string_view> header) {
    std::string lead_in;
    if (intact.empty()) {
        append_csv_row(lead_in, header);
    } else if (intact.back() == '\r') {
        lead_in = "\n";
    } else if (intact.back() != '\n') {
        lead_in = "\r\n";
    }
    return lead_in;
}

Error with_torn_row_notice(const Error& failure, const std::optional<TornRow>& torn) {
    if (!torn) {
        return failure;
    }
    return Error(std::string(failure.what()) + "\n\n" + torn_row_notice(*torn));
}

// `rows`: one or more whole rows in the log's dialect, which go out in one write.
std::optional<TornRow> append_log_row(const std::filesystem::path& log,
                                      std::span<const std::string_view> header,
                                      std::string_view rows,
                                      const TimeStamp& moment) {
    std::FILE* file = open_file(log, "ab", NewFileAccess::OwnerOnly);
    if (!file) {
        throw file_error(log, "kann nicht geöffnet werden", last_system_error());
    }
    // Unbuffered, so that the rows go out in one call to the system: a buffered stream
    // writes a long text in pieces, and a program killed between two of them would leave
    // the first rows of a transfer in the log without the rest.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::optional<TornRow> torn;
    std::optional<std::size_t> length_before;
    // A row that did not get out whole must not stay half: the next one would disappear
    // in it. The stream is closed first, so that nothing of it is flushed after the cut.
    const auto roll_back = [&] {
        if (file) {
            std::fclose(file);
        }
        if (length_before) {
            std::error_code ignored;
            truncate_file(log, *length_before, ignored);
        }
    };
    try {
        std::string text = read_whole_file(log, MAX_RESULT_LOG_SIZE);
        const std::size_t intact = intact_length(text, header.size());
        if (intact < text.size()) {
            torn = set_aside_torn_row(log, text, intact, moment);
            text.resize(intact);
        }
        std::string bytes = bytes_before_new_row(text, header);
        bytes += rows;
        length_before = text.size();
        write_all(file, bytes, log);
        std::FILE* closing = file;
        file = nullptr;
        sync_and_close(closing, log);
    } catch (const Error& failure) {
        roll_back();
        throw with_torn_row_notice(failure, torn);
    } catch (...) {
        roll_back();
        throw;
    }
    return torn;
}

std::string or_default(std::string& text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : std::move(text);
}

}  // namespace

std::optional<TornRow> append_points_row(const Settings& settings, const PointsResult& result) {
    return append_points_rows(settings, std::span(&result, 1));
}

std::optional<TornRow> append_dictation_row(const Settings& settings,
                                            const DictationResult& result) {
    return append_dictation_rows(settings, std::span(&result, 1));
}

std::optional<TornRow> append_points_rows(const Settings& settings,
                                          std::span<const PointsResult> results) {
    const std::filesystem::path log = points_log_file(settings);
    const TimeStamp moment = now();
    const std::string stamp = time_stamp_text(moment);
    std::string rows;
    for (const PointsResult& result : results) {
        const std::string points = number_text(result.points);
        append_csv_row(rows, {stamp, result.name, result.subject, points, result.grade,
                              result.description});
    }
    return append_log_row(log, POINTS_HEADER, rows, moment);
}

std::optional<TornRow> append_dictation_rows(const Settings& settings,
                                             std::span<const DictationResult> results) {
    const std::filesystem::path log = dictation_log_file(settings);
    const TimeStamp moment = now();
    const std::string stamp = time_stamp_text(moment);
    std::string rows;
    for (const DictationResult& result : results) {
        const std::string errors = number_text(result.errors);
        append_csv_row(rows, {stamp, result.name, result.topic, result.kind, errors,
                              result.grade, result.description});
    }
    return append_log_row(log, DICTATION_HEADER, rows, moment);
}

namespace {

// A log's intact text and the torn row that was moved out of it, if any.
struct LogText {
    std::string text;
    std::optional<TornRow> torn;
};

// The log's intact text, checked to be UTF-8; nothing when the log does not exist. A torn
// last row is left out; with a time to name its file by, it is also set aside. The check
// comes first, so that a log that cannot be read is left as it is.
std::optional<LogText> read_log_text(const std::filesystem::path& log, std::size_t fields_per_row,
                                     const std::optional<TimeStamp>& set_aside_at) {
    if (!path_exists(log)) {
        return std::nullopt;
    }
    LogText result{read_whole_file(log, MAX_RESULT_LOG_SIZE), std::nullopt};
    const std::size_t intact = intact_length(result.text, fields_per_row);
    if (!is_valid_utf8(std::string_view(result.text).substr(0, intact))) {
        throw Error("Die Datei " + quoted_path(log) +
                    " ist nicht in UTF-8 gespeichert und kann nicht gelesen werden.");
    }
    if (intact < result.text.size()) {
        if (set_aside_at) {
            result.torn = set_aside_torn_row(log, result.text, intact, *set_aside_at);
        }
        result.text.resize(intact);
    }
    return result;
}

// Calls `on_record` for every record after the first, which is the header.
void for_each_row_record(std::string_view text,
                         const std::function<void(std::vector<std::string>&)>& on_record) {
    bool first = true;
    for_each_csv_record(text, [&](std::vector<std::string>& record) {
        if (first) {
            first = false;
            return;
        }
        on_record(record);
    });
}

// At least one line end per row: room for all rows at once, so that a school's archive
// is not copied again and again while its table grows.
std::size_t most_rows_in(std::string_view text) {
    const auto lf = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const auto cr = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    return std::max(lf, cr) + 1;
}

void collect_points_rows(std::string_view text, std::vector<ResultRow>& rows) {
    for_each_row_record(text, [&](std::vector<std::string>& f) {
        if (f.size() < POINTS_LOG_FIELDS) {
            return;
        }
        rows.push_back({std::move(f[0]), std::move(f[1]), or_default(f[2], "-"),
                        "Lernzielkontrolle", std::move(f[3]), std::move(f[4]), std::move(f[5])});
    });
}

void collect_dictation_rows(std::string_view text, std::vector<ResultRow>& rows) {
    for_each_row_record(text, [&](std::vector<std::string>& f) {
        if (f.size() < DICTATION_LOG_FIELDS) {
            return;
        }
        rows.push_back({std::move(f[0]), std::move(f[1]), or_default(f[2], "-"),
                        or_default(f[3], "Diktat"), std::move(f[4]), std::move(f[5]),
                        std::move(f[6])});
    });
}

using RowAppender = void (*)(std::string_view, std::vector<ResultRow>&);

struct LogKind {
    std::size_t fields_per_row;
    RowAppender append;
};
constexpr LogKind POINTS_LOG{POINTS_LOG_FIELDS, collect_points_rows};
constexpr LogKind DICTATION_LOG{DICTATION_LOG_FIELDS, collect_dictation_rows};

struct LogRows {
    std::vector<ResultRow> rows;
    std::optional<TornRow> torn;
};

LogRows read_log_rows(const std::filesystem::path& log, const LogKind& kind,
                      const std::optional<TimeStamp>& set_aside_at) {
    std::optional<LogText> text = read_log_text(log, kind.fields_per_row, set_aside_at);
    LogRows result;
    if (text) {
        result.rows.reserve(most_rows_in(text->text));
        kind.append(text->text, result.rows);
        result.torn = std::move(text->torn);
    }
    return result;
}

// Calls `on_record` for every record of a log after its first one; it may move the
// fields out. A torn last row is set aside first and returned. Throws Error when the file
// cannot be read or its intact part is not UTF-8; the log is then left as it is.
std::optional<TornRow> for_each_log_record(
    const std::filesystem::path& log, std::size_t fields_per_row,
    const std::function<void(std::vector<std::string>&)>& on_record) {
    std::optional<LogText> text = read_log_text(log, fields_per_row, now());
    if (!text) {
        throw file_error(log, "kann nicht gelesen werden",
                         std::make_error_code(std::errc::no_such_file_or_directory));
    }
    for_each_row_record(text->text, on_record);
    return std::move(text->torn);
}

}  // namespace

std::optional<LogDistribution> read_dictation_distribution(const Settings& settings) {
    const std::filesystem::path log = dictation_log_file(settings);
    if (!path_exists(log)) {
        return std::nullopt;
    }
    LogDistribution distribution;
    distribution.torn =
        for_each_log_record(log, DICTATION_LOG_FIELDS, [&](std::vector<std::string>& fields) {
            constexpr std::size_t GRADE = 5;
            if (fields.size() > GRADE) {
                distribution.grades.add_grade(fields[GRADE]);
            }
        });
    return distribution;
}

std::vector<ResultRow> read_points_log(const Settings& settings) {
    return read_log_rows(points_log_file(settings), POINTS_LOG, std::nullopt).rows;
}

std::vector<ResultRow> read_dictation_log(const Settings& settings) {
    return read_log_rows(dictation_log_file(settings), DICTATION_LOG, std::nullopt).rows;
}

std::vector<ResultRow> read_combined_rows(const Settings& settings, std::vector<TornRow>& torn) {
    // The two logs are read side by side; the paths and the time are taken here, because
    // the clock, which a test may replace, belongs to this thread.
    const TimeStamp moment = now();
    const std::filesystem::path points_log = points_log_file(settings);
    std::future<LogRows> dictation =
        std::async(std::launch::async, [dictation_log = dictation_log_file(settings), moment] {
            return read_log_rows(dictation_log, DICTATION_LOG, moment);
        });
    LogRows points;
    try {
        points = read_log_rows(points_log, POINTS_LOG, moment);
    } catch (...) {
        // The dictation log may have been mended meanwhile; that must not go untold.
        try {
            if (LogRows other = dictation.get(); other.torn) {
                torn.push_back(std::move(*other.torn));
            }
        } catch (...) {
        }
        throw;
    }
    if (points.torn) {
        torn.push_back(std::move(*points.torn));
    }
    LogRows dictation_rows = dictation.get();
    if (dictation_rows.torn) {
        torn.push_back(std::move(*dictation_rows.torn));
    }
    std::vector<ResultRow>& rows = points.rows;
    rows.reserve(rows.size() + dictation_rows.rows.size());
    std::move(dictation_rows.rows.begin(), dictation_rows.rows.end(), std::back_inserter(rows));
    return std::move(rows);
}

}  // namespace zensomat
