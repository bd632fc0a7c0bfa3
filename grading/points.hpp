#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zensomat {

// Base grade 1…6 to the lowest percentage that still earns it, strictly falling.
using PercentageKey = std::map<int, double>;

const PercentageKey& default_percentage_key();

// True when the key holds 1…6 with finite values and each value is greater than the
// next one.
bool is_strictly_falling(const PercentageKey& key);
// What a key dialog or a key edited in place says to a key that is not.
inline constexpr std::string_view NOT_FALLING_KEY_TEXT = "Grenzen müssen fallend sein (1 > 2 > 3 ...).";

// Turns points into a grade by the percentage key.
class PointsGrader {
public:
    PointsGrader(double max_points, PercentageKey key);

    void set_key(PercentageKey key);
    // One of the fifteen grades. Throws Error for a maximum of 0 (division by zero)
    // and for a maximum or points that are not finite.
    std::string grade(double points) const;

private:
    double max_points_;
    PercentageKey key_;
};

}  // namespace zensomat
