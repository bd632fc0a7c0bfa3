#include "overview/combined_table.hpp"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "common/atomic_file.hpp"
#include "common/time_stamp.hpp"
#include "common/unicode.hpp"
#include "storage/csv.hpp"
#include "storage/result_files.hpp"

namespace zensomat {

std::vector<std::uint32_t> name_ranks(const std::vector<ResultRow>& rows) {
    // A class has a few hundred pupils however many rows there are, so each distinct
    // name is lower-cased once and the rows carry small integers instead of texts.
    std::unordered_map<std::string_view, std::uint32_t> distinct;
    std::vector<std::string> lowered;
    std::vector<std::uint32_t> ranks(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A sorted table has its rows of one pupil together: no lookup for those.
        if (i > 0 && rows[i].name == rows[i - 1].name) {
            ranks[i] = ranks[i - 1];
            continue;
        }
        const auto [entry, added] =
            distinct.try_emplace(rows[i].name, static_cast<std::uint32_t>(lowered.size()));
        if (added) {
            lowered.push_back(to_lower(rows[i].name));
        }
        ranks[i] = entry->second;
    }

    // std::string compares its bytes as unsigned char, which for UTF-8 is code-point order.
    std::vector<std::uint32_t> order(lowered.size());
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return lowered[a] < lowered[b]; });
    std::vector<std::uint32_t> rank_of(lowered.size());
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && lowered[order[k]] != lowered[order[k - 1]]) {
            ++rank;
        }
        rank_of[order[k]] = rank;
    }

    for (std::uint32_t& id : ranks) {
        id = rank_of[id];
    }
    return ranks;
}

namespace {

// A number that orders like the time stamp: counting every month as 31 days leaves gaps
// but keeps the order.
std::int64_t minute_number(const TimeStamp& time) {
    const std::int64_t days = (std::int64_t{time.year} * 12 + time.month) * 31 + time.day;
    return (days * 24 + time.hour) * 60 + time.minute;
}

}  // namespace

void sort_combined_table(std::vector<ResultRow>& rows) {
    // The rows are dealt out by name rank, which keeps each rank's rows in their order and
    // leaves only a pupil's few dozen rows to be sorted by time.
    const std::vector<std::uint32_t> ranks = name_ranks(rows);
    const std::size_t rank_count = ranks.empty() ? 0 : *std::ranges::max_element(ranks) + 1;
    std::vector<std::uint32_t> rank_start(rank_count + 1, 0);
    for (const std::uint32_t rank : ranks) {
        ++rank_start[rank + 1];
    }
    std::partial_sum(rank_start.begin(), rank_start.end(), rank_start.begin());

    struct Key {
        std::int64_t minute;
        std::uint32_t index;
    };
    std::vector<Key> keys(rows.size());
    std::vector<std::uint32_t> next = rank_start;
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        keys[next[ranks[i]]++] = {minute_number(parse_time_stamp(rows[i].date)), i};
    }
    for (std::size_t rank = 0; rank < rank_count; ++rank) {
        // The index as the last component makes the unstable sort keep ties in order.
        std::sort(keys.begin() + rank_start[rank], keys.begin() + rank_start[rank + 1],
                  [](const Key& a, const Key& b) {
                      return a.minute != b.minute ? a.minute < b.minute : a.index < b.index;
                  });
    }

    // Gathered into a new table: following the permutation's cycles in place would save
    // the row headers' memory but costs twice the time in cache misses, and the table
    // is not the largest thing the overview holds at once.
    std::vector<ResultRow> sorted;
    sorted.reserve(rows.size());
    for (const Key& key : keys) {
        sorted.push_back(std::move(rows[key.index]));
    }
    rows = std::move(sorted);
}

void write_overview_csv_rows(AtomicFile& file, const std::vector<ResultRow>& rows) {
    // Written in pieces: a school's archive would otherwise need the whole table twice.
    constexpr std::size_t PIECE = 64 * 1024;
    std::string piece;
    piece.reserve(PIECE + 4096);
    append_csv_row(piece, {"Datum", "Name", "Fach/Thema", "Art", "Punkte/Fehler", "Note",
                           "Beschreibung"});
    for (const ResultRow& row : rows) {
        append_csv_row(piece, {row.date, row.name, row.subject, row.kind, row.score,
                               row.grade, row.description});
        if (piece.size() >= PIECE) {
            file.write(piece);
            piece.clear();
        }
    }
    file.write(piece);
}

void write_overview_csv(const Settings& settings, const std::vector<ResultRow>& rows) {
    AtomicFile file(overview_csv_file(settings), NewFileAccess::OwnerOnly);
    write_overview_csv_rows(file, rows);
    file.commit();
}

}  // namespace zensomat
