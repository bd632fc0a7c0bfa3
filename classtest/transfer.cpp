#include "classtest/transfer.hpp"

#include "classtest/evaluation.hpp"
#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "storage/result_logs.hpp"

namespace zensomat {

namespace {

// What a single calculation logs for an empty name or subject.
std::string_view or_dash(std::string_view text) {
    const std::string_view stripped = strip_spaces(text);
    return stripped.empty() ? std::string_view("-") : stripped;
}

}  // namespace

TransferOutcome transfer_to_result_logs(const ClassTest& test, const Settings& settings) {
    const ClassEvaluation evaluation = evaluate(test);
    const std::string_view subject = or_dash(test.head.subject);
    TransferOutcome outcome;
    for (std::size_t i = 0; i < test.pupils.size(); ++i) {
        const PupilEvaluation& result = evaluation.pupils[i];
        if (result.state != ResultState::Graded) {
            continue;
        }
        const std::string_view name = or_dash(test.pupils[i].name);
        try {
            const std::optional<TornRow> torn =
                test.head.kind == TestKind::Points
                    ? append_points_row(settings, {name, subject, result.value, result.grade,
                                                   result.description})
                    : append_dictation_row(settings,
                                           {name, subject, test.head.dictation_kind, result.value,
                                            result.grade, result.description});
            if (torn) {
                outcome.torn.push_back(*torn);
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
