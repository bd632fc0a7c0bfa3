#pragma once

#include <optional>
#include <string>
#include <vector>

#include "classtest/class_test.hpp"
#include "storage/log_repair.hpp"

namespace zensomat {

class Settings;

struct TransferOutcome {
    int rows_written = 0;
    std::optional<std::string> failed_pupil;  // the name as in the table, when a row failed
    std::string failure;                      // that failure's text
    std::vector<TornRow> torn;  // torn rows set aside on the way, for the teacher to hear of
};

// "In Ergebnistabelle übernehmen": one row per present pupil with a valid result, in table
// order, appended to the points or dictation log exactly as a single calculation appends it
// ("-" for an empty name or subject, the number read from the typed text, grade and
// description; the test's kind of dictation). Stops at the first row that fails, which
// leaves nothing of itself in the log. Does not touch `transferred_at`; the window sets it.
TransferOutcome transfer_to_result_logs(const ClassTest& test, const Settings& settings);

}  // namespace zensomat
