#include "grading/points.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/errors.hpp"
#include "common/program_folders.hpp"
#include "grading/json_key_file.hpp"

namespace zensomat {

namespace {

// Python-style whole number: optional blanks and sign, digits with single underscores.
bool parse_grade_number(std::string_view text, int& grade) {
    std::size_t begin = text.find_first_not_of(" \t\n\r\f\v");
    std::size_t end = text.find_last_not_of(" \t\n\r\f\v");
    if (begin == std::string_view::npos) {
        return false;
    }
    text = text.substr(begin, end - begin + 1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    long long value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_' && i > 0 && i + 1 < text.size() && text[i - 1] != '_' &&
            text[i + 1] >= '0' && text[i + 1] <= '9') {
            continue;
        }
        if (c < '0' || c > '9') {
            return false;
        }
        value = std::min(value * 10 + (c - '0'), 1LL << 40);
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return false;  // far away from any grade; such a key cannot be valid anyway
    }
    grade = static_cast<int>(value);
    return true;
}

double band(double p, double low, double high) {
    return (p - low) / std::max(1e-09, high - low);
}

}  // namespace

const Schluessel& DEFAULT_SCHLUESSEL() {
    static const Schluessel key = {{1, 98.0}, {2, 80.0}, {3, 65.0}, {4, 48.0}, {5, 21.0}, {6, 0.0}};
    return key;
}

std::filesystem::path CONFIG_FILE() { return config_dir() / "noten_schluessel.json"; }

Schluessel lade_schluessel() {
    const auto members = read_key_file(CONFIG_FILE());
    if (!members) {
        return DEFAULT_SCHLUESSEL();
    }
    Schluessel key;
    for (const auto& member : *members) {
        int grade = 0;
        if (!parse_grade_number(member.name, grade)) {
            return DEFAULT_SCHLUESSEL();
        }
        key[grade] = member.value;
    }
    return ist_monoton_absteigend(key) ? key : DEFAULT_SCHLUESSEL();
}

void speichere_schluessel(const Schluessel& schluessel) {
    std::vector<KeyFileMember> members;
    for (const auto& [grade, percent] : schluessel) {
        members.push_back({std::to_string(grade), percent});
    }
    write_key_file(CONFIG_FILE(), members);
}

bool ist_monoton_absteigend(const Schluessel& schluessel) {
    for (int grade = 1; grade <= 6; ++grade) {
        // An infinite threshold passes the falling test yet leaves no band to grade in:
        // with 1 at Infinity a full score would be "2-".
        const auto found = schluessel.find(grade);
        if (found == schluessel.end() || !std::isfinite(found->second)) {
            return false;
        }
    }
    for (int grade = 1; grade <= 5; ++grade) {
        if (!(schluessel.at(grade) > schluessel.at(grade + 1))) {
            return false;
        }
    }
    return true;
}

Zensomat::Zensomat(double max_punkte, const Schluessel& s) : max_p(max_punkte) {
    setze_neuen_schluessel(s);
}

void Zensomat::setze_neuen_schluessel(const Schluessel& s) { schluessel = s; }

std::string Zensomat::berechne(double punkte) const {
    if (max_p == 0.0) {
        throw Error("Division durch null: Die Maximalpunktzahl darf nicht 0 sein.");
    }
    if (!std::isfinite(max_p) || !std::isfinite(punkte)) {
        throw Error("Maximalpunkte und erreichte Punkte müssen endliche Zahlen sein.");
    }
    double p = punkte / max_p * 100.0;
    p = p < 100.0 ? p : 100.0;
    p = p > 0.0 ? p : 0.0;

    const auto& s = schluessel;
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
