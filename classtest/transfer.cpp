#include "classtest/transfer.hpp"

#include "classtest/evaluation.hpp"
#include "common/errors.hpp"
#include "storage/result_recording.hpp"

namespace zensomat {

namespace {

// Graded again by the single calculation's own code, so that the row is the one that
// calculation would write for the same number, maximum and key.
std::optional<TornRow> record_pupil(const ClassTest& test, const Pupil& pupil, double value,
                                    const Settings& settings) {
    const TestHead& head = test.head;
    if (head.kind == TestKind::Points) {
        return record(settings, grade_points({pupil.name, head.subject, head.max_points, value},
                                             test.key.percentages));
    }
    return record(settings, grade_dictation({pupil.name, head.subject, head.dictation_kind, value},
                                            test.key.limits));
}

}  // namespace

TransferOutcome transfer_to_result_logs(const ClassTest& test, const Settings& settings) {
    const ClassEvaluation evaluation = evaluate(test);
    TransferOutcome outcome;
    for (std::size_t i = 0; i < test.pupils.size(); ++i) {
        const PupilEvaluation& result = evaluation.pupils[i];
        if (result.state != ResultState::Graded) {
            continue;
        }
        try {
            if (std::optional<TornRow> torn = record_pupil(test, test.pupils[i], result.value,
                                                           settings)) {
                outcome.torn.push_back(std::move(*torn));
            }
            ++outcome.rows_written;
        } catch (const Error& failure) {
            outcome.failed_pupil = test.pupils[i].name;
            outcome.failure = failure.what();
            break;
        }
    }
    return outcome;
}

}  // namespace zensomat
