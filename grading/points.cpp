#include "grading/points.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/errors.hpp"

namespace zensomat {

namespace {

double band(double p, double low, double high) {
    return (p - low) / std::max(1e-09, high - low);
}

}  // namespace

const PercentageKey& default_percentage_key() {
    static const PercentageKey key = {
        {1, 98.0}, {2, 80.0}, {3, 65.0}, {4, 48.0}, {5, 21.0}, {6, 0.0}};
    return key;
}

bool is_strictly_falling(const PercentageKey& key) {
    for (int grade = 1; grade <= 6; ++grade) {
        // An infinite threshold passes the falling test yet leaves no band to grade in:
        // with 1 at Infinity a full score would be "2-".
        const auto found = key.find(grade);
        if (found == key.end() || !std::isfinite(found->second)) {
            return false;
        }
    }
    for (int grade = 1; grade <= 5; ++grade) {
        if (!(key.at(grade) > key.at(grade + 1))) {
            return false;
        }
    }
    return true;
}

PointsGrader::PointsGrader(double max_points, PercentageKey key)
    : max_points_(max_points), key_(std::move(key)) {}

void PointsGrader::set_key(PercentageKey key) { key_ = std::move(key); }

std::string PointsGrader::grade(double points) const {
    if (max_points_ == 0.0) {
        throw Error("Division durch null: Die Maximalpunktzahl darf nicht 0 sein.");
    }
    if (!std::isfinite(max_points_) || !std::isfinite(points)) {
        throw Error("Maximalpunkte und erreichte Punkte müssen endliche Zahlen sein.");
    }
    double p = points / max_points_ * 100.0;
    p = p < 100.0 ? p : 100.0;
    p = p > 0.0 ? p : 0.0;

    const PercentageKey& s = key_;
    if (p >= s.at(1)) {
        return band(p, s.at(1), 100.0) >= 0.25 ? "1" : "1-";
    }
    for (int g = 2; g <= 5; ++g) {
        if (p >= s.at(g)) {
            const double rel = band(p, s.at(g), s.at(g - 1));
            const std::string digit = std::to_string(g);
            if (rel < 0.25) {
                return digit + "-";
            }
            return rel < 0.75 ? digit : digit + "+";
        }
    }
    return "6";
}

}  // namespace zensomat
