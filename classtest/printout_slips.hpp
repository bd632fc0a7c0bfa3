#pragma once

#include <optional>
#include <string>
#include <vector>

#include "classtest/class_test.hpp"

namespace zensomat {

// One pupil's result slip.
struct ResultSlip {
    std::string name;       // "–" for a pupil without a name
    std::string head_line;  // "Bruchrechnen 6b · Lernzielkontrolle · 16.12.2026"
    std::string result;     // "41 von 50 Punkten (82,0 %)", "3,5 Fehler"
    std::string grade;      // "gut (2+)"
    std::string remark;     // the pupil's Bemerkung, empty when there is none

    bool operator==(const ResultSlip&) const = default;
};

// "Ergebniszettel": a slip for each present pupil with a valid result, in table order.
struct ResultSlips {
    std::vector<ResultSlip> slips;
    // When the teacher wants the class's distribution on every slip, anonymous:
    // "Notenspiegel: 1: 3 · 2: 7 · 3: 9 · 4: 5 · 5: 3 · 6: 1 · Durchschnitt: 2,47".
    std::optional<std::string> distribution;

    bool operator==(const ResultSlips&) const = default;
};

ResultSlips result_slips(const ClassTest& test, bool with_distribution);

}  // namespace zensomat
