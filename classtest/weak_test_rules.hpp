#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zensomat {

class Settings;

// Several federal states want a class test looked at again when too many papers are graded
// 5 or 6. The rules are data: each is a list of thresholds, and the line under the
// distribution is built from whichever threshold is reached.

// "More than numerator/denominator of the graded papers", compared in whole numbers so
// that exactly a third is not more than a third.
struct ShareLimit {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;

    bool exceeded_by(int weak, int graded) const;
    double percent() const;
};

struct WeakTestThreshold {
    ShareLimit share;
    std::string name;         // "mehr als ein Drittel"
    std::string consequence;  // "Genehmigung der Schulleitung nötig"
};

struct WeakTestRule {
    std::string id;     // "keine", "drittel", "30", "eigene"
    std::string label;  // as the drop-down offers it
    std::vector<WeakTestThreshold> thresholds;  // rising; the highest one reached counts
};

inline constexpr std::string_view NO_RULE_ID = "keine";
inline constexpr std::string_view OWN_RULE_ID = "eigene";

// "keine", "mehr als ein Drittel / mehr als die Hälfte", "mehr als 30 %" and the own
// percentage, in this order. The own rule's threshold comes from the choice (rule_of).
const std::vector<WeakTestRule>& weak_test_rules();

// The rule a class test follows: one of the ids above, and for "eigene" the percentage.
struct WeakTestRuleChoice {
    std::string id = std::string(NO_RULE_ID);
    double own_percent = 0.0;

    bool operator==(const WeakTestRuleChoice&) const = default;
};

// The rule of a choice with its thresholds; an unknown id, or an own percentage outside
// 0–100, is no rule ("keine").
WeakTestRule rule_of(const WeakTestRuleChoice& choice);

// Why an own percentage cannot be a threshold, or nothing.
std::optional<std::string> own_percent_problem(double percent);

// The highest threshold that `weak` of `graded` papers exceed, or nothing.
std::optional<WeakTestThreshold> reached_threshold(const WeakTestRuleChoice& choice, int weak,
                                                   int graded);

// "11 von 30 Arbeiten (36,7 %) mit 5 oder 6 – mehr als ein Drittel: Genehmigung der
// Schulleitung nötig", "… – Grenze (mehr als ein Drittel) nicht erreicht", without a dash
// part under "keine", and "Noch keine bewerteten Arbeiten" when nothing is graded.
std::string rule_line(const WeakTestRuleChoice& choice, int weak, int graded);

// The choice as config.ini keeps it ("keine", "drittel", "30", "eigene:25.0") and back; a
// value that names no rule reads as "keine".
std::string rule_setting_text(const WeakTestRuleChoice& choice);
WeakTestRuleChoice rule_choice_from_setting(std::string_view text);

// The program's default rule for new class tests, and making a choice the default (saved
// at once; on failure Error leaves and the settings keep the old default).
WeakTestRuleChoice default_weak_test_rule(const Settings& settings);
void set_default_weak_test_rule(Settings& settings, const WeakTestRuleChoice& choice);

}  // namespace zensomat
