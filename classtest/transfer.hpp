#pragma once

#include <string>
#include <vector>

#include "classtest/class_test.hpp"
#include "storage/log_repair.hpp"

namespace zensomat {

class Settings;

struct TransferOutcome {
    int rows_written = 0;       // every graded pupil's row, or none when `failure` says why
    std::string failure;        // empty when the rows are in the log
    std::vector<TornRow> torn;  // a torn row set aside before them, for the teacher to hear of
};

// "In Ergebnistabelle übernehmen": one row per present pupil with a valid result, in table
// order, laid out as a single calculation lays out its row ("-" for an empty name or
// subject, the number read from the typed text, grade and description; the test's kind of
// dictation), all with the same time stamp. The rows go to the points or dictation log in one
// append that lands whole or not at all, so that a failed transfer can simply be tried again.
// Does not touch `transferred_at`; the window sets it.
TransferOutcome transfer_to_result_logs(const ClassTest& test, const Settings& settings);

}  // namespace zensomat
