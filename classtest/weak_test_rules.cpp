#include "classtest/weak_test_rules.hpp"

#include <cmath>

#include "classtest/german_numbers.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/number_text.hpp"
#include "storage/settings.hpp"

namespace zensomat {

namespace {

// An own percentage counts to a millionth of a percent: "33,3" then means exactly 33.3 %,
// not the double next to it.
constexpr std::int64_t OWN_PERCENT_SCALE = 1'000'000;

constexpr std::string_view OWN_SETTING_PREFIX = "eigene:";

const WeakTestRule& own_rule_template() { return weak_test_rules().back(); }

}  // namespace

bool ShareLimit::exceeded_by(int weak, int graded) const {
    return static_cast<std::int64_t>(weak) * denominator >
           numerator * static_cast<std::int64_t>(graded);
}

double ShareLimit::percent() const {
    return static_cast<double>(numerator) / static_cast<double>(denominator) * 100.0;
}

const std::vector<WeakTestRule>& weak_test_rules() {
    static const std::vector<WeakTestRule> rules = {
        {std::string(NO_RULE_ID), "keine", {}},
        // Hessen: more than a third needs the head teacher's approval, more than half means
        // the test is written again.
        {"drittel",
         "mehr als ein Drittel / mehr als die Hälfte",
         {{{1, 3}, "mehr als ein Drittel", "Genehmigung der Schulleitung nötig"},
          {{1, 2}, "mehr als die Hälfte", "Arbeit muss wiederholt werden"}}},
        // Niedersachsen.
        {"30", "mehr als 30 %", {{{3, 10}, "mehr als 30 %", "Arbeit der Schulleitung vorlegen"}}},
        {std::string(OWN_RULE_ID), "eigener Prozentsatz", {}},
    };
    return rules;
}

std::optional<std::string> own_percent_problem(double percent) {
    if (!std::isfinite(percent) || percent < 0.0 || percent > 100.0) {
        return "Der eigene Prozentsatz muss zwischen 0 und 100 liegen.";
    }
    return std::nullopt;
}

WeakTestRule rule_of(const WeakTestRuleChoice& choice) {
    if (choice.id == OWN_RULE_ID) {
        if (own_percent_problem(choice.own_percent)) {
            return weak_test_rules().front();
        }
        WeakTestRule rule = own_rule_template();
        const auto scaled = static_cast<std::int64_t>(
            std::llround(choice.own_percent * static_cast<double>(OWN_PERCENT_SCALE)));
        rule.thresholds.push_back({{scaled, 100 * OWN_PERCENT_SCALE},
                                   "mehr als " + short_number_text(choice.own_percent) + " %",
                                   "Arbeit der Schulleitung vorlegen"});
        return rule;
    }
    for (const WeakTestRule& rule : weak_test_rules()) {
        if (rule.id == choice.id && rule.id != OWN_RULE_ID) {
            return rule;
        }
    }
    return weak_test_rules().front();
}

std::optional<WeakTestThreshold> reached_threshold(const WeakTestRuleChoice& choice, int weak,
                                                   int graded) {
    const WeakTestRule rule = rule_of(choice);
    std::optional<WeakTestThreshold> reached;
    for (const WeakTestThreshold& threshold : rule.thresholds) {
        if (threshold.share.exceeded_by(weak, graded)) {
            reached = threshold;
        }
    }
    return reached;
}

std::string rule_line(const WeakTestRuleChoice& choice, int weak, int graded) {
    if (graded <= 0) {
        return "Noch keine bewerteten Arbeiten";
    }
    std::string line = std::to_string(weak) + " von " + std::to_string(graded) +
                       (graded == 1 ? " Arbeit (" : " Arbeiten (") +
                       percent_text(static_cast<double>(weak) / graded * 100.0) +
                       ") mit 5 oder 6";
    const WeakTestRule rule = rule_of(choice);
    if (rule.thresholds.empty()) {
        return line;
    }
    if (const auto reached = reached_threshold(choice, weak, graded)) {
        return line + " – " + reached->name + ": " + reached->consequence;
    }
    return line + " – Grenze (" + rule.thresholds.front().name + ") nicht erreicht";
}

std::string rule_setting_text(const WeakTestRuleChoice& choice) {
    if (choice.id == OWN_RULE_ID) {
        return std::string(OWN_SETTING_PREFIX) + number_text(choice.own_percent);
    }
    return choice.id;
}

WeakTestRuleChoice rule_choice_from_setting(std::string_view text) {
    if (text.starts_with(OWN_SETTING_PREFIX)) {
        try {
            // A hand-edited file may well hold "eigene:33,3".
            const double percent = parse_decimal_input(text.substr(OWN_SETTING_PREFIX.size()));
            if (!own_percent_problem(percent)) {
                return {std::string(OWN_RULE_ID), percent};
            }
        } catch (const Error&) {
        }
        return {};
    }
    for (const WeakTestRule& rule : weak_test_rules()) {
        if (rule.id == text && rule.id != OWN_RULE_ID) {
            return {rule.id, 0.0};
        }
    }
    return {};
}

WeakTestRuleChoice default_weak_test_rule(const Settings& settings) {
    return rule_choice_from_setting(settings.weak_test_rule());
}

void set_default_weak_test_rule(Settings& settings, const WeakTestRuleChoice& choice) {
    settings.set_weak_test_rule(rule_setting_text(choice));
}

}  // namespace zensomat
