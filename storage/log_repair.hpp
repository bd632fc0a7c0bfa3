#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/time_stamp.hpp"

namespace zensomat {

// A row whose writing was cut off (a crash, a full disk) leaves its first bytes at the
// end of a log. Left there, they would swallow every row appended behind them, so they
// are moved into a file of their own beside the log, where the teacher can still read them.
struct TornRow {
    std::filesystem::path log;
    std::filesystem::path kept_in;

    bool operator==(const TornRow&) const = default;
};

// How many bytes at the start of a log's text are intact: all of them, unless the text ends
// with the rest of a torn row, an unended last record that is still inside quotes, ends
// inside a UTF-8 character or has fewer than `fields_per_row` fields. An unended record
// that is complete otherwise is a hand edit that left out the last line end; it stays.
std::size_t intact_length(std::string_view text, std::size_t fields_per_row);

// Moves everything of `text` (the log's content) behind `intact` into a new file beside the
// log, named after the log and `moment`, and then cuts the log to its first `intact` bytes.
// The log is cut only once those bytes are on the disk; on any failure the log keeps them,
// no new file stays behind, and Error says what failed.
TornRow set_aside_torn_row(const std::filesystem::path& log, std::string_view text,
                           std::size_t intact, const TimeStamp& moment);

// The information box that tells the teacher what was moved where.
inline constexpr std::string_view TORN_ROW_TITLE = "Unvollständige Zeile";
std::string torn_row_notice(const TornRow& torn);

}  // namespace zensomat
