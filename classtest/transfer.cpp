#include "classtest/transfer.hpp"

#include <optional>
#include <span>
#include <type_traits>

#include "classtest/evaluation.hpp"
#include "common/errors.hpp"
#include "storage/result_recording.hpp"

namespace zensomat {

namespace {

// Every pupil with a valid result, in table order, graded by `grade`.
template <typename Grade>
auto graded_pupils(const ClassTest& test, const Grade& grade) {
    const ClassEvaluation evaluation = evaluate(test);
    std::vector<std::invoke_result_t<const Grade&, const Pupil&, double>> graded;
    for (std::size_t i = 0; i < test.pupils.size(); ++i) {
        if (evaluation.pupils[i].state == ResultState::Graded) {
            graded.push_back(grade(test.pupils[i], evaluation.pupils[i].value));
        }
    }
    return graded;
}

template <typename Graded>
TransferOutcome record_all(const Settings& settings, const std::vector<Graded>& graded) {
    TransferOutcome outcome;
    if (graded.empty()) {
        return outcome;
    }
    if (std::optional<TornRow> torn = record(settings, std::span<const Graded>(graded))) {
        outcome.torn.push_back(std::move(*torn));
    }
    outcome.rows_written = static_cast<int>(graded.size());
    return outcome;
}

}  // namespace

TransferOutcome transfer_to_result_logs(const ClassTest& test, const Settings& settings) {
    const TestHead& head = test.head;
    // Graded again by the single calculation's own code, so that each row is the one that
    // calculation would write for the same number, maximum and key.
    const auto points = [&](const Pupil& pupil, double value) {
        return grade_points({pupil.name, head.subject, head.max_points, value},
                            test.key.percentages);
    };
    const auto dictation = [&](const Pupil& pupil, double value) {
        return grade_dictation({pupil.name, head.subject, head.dictation_kind, value},
                               test.key.limits);
    };
    try {
        return head.kind == TestKind::Points
                   ? record_all(settings, graded_pupils(test, points))
                   : record_all(settings, graded_pupils(test, dictation));
    } catch (const Error& failure) {
        TransferOutcome outcome;
        outcome.failure = failure.what();
        return outcome;
    }
}

}  // namespace zensomat
