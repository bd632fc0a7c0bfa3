#pragma once

#include <array>
#include <string>
#include <vector>

#include "classtest/class_test.hpp"
#include "classtest/printout_head.hpp"

namespace zensomat {

// A line to sign on: a short one for the date, a long one for the signature.
struct SignatureLine {
    std::string date_caption;  // "Datum"
    std::string caption;       // "Lehrkraft"

    bool operator==(const SignatureLine&) const = default;
};

// "Notenspiegel": what goes under the test and to the head teacher.
struct DistributionSheet {
    PrintoutHead head;
    std::array<std::string, 6> grade_captions;  // "1 (sehr gut)" … "6 (ungenügend)"
    std::array<int, 6> counts{};                // base grades 1–6 of the graded papers
    std::vector<PrintoutField> figures;  // Bewertete Arbeiten, Gefehlt, Durchschnitt, …
    std::string rule_line;
    std::vector<SignatureLine> signatures;

    bool operator==(const DistributionSheet&) const = default;
};

// The figures of the class test's evaluation: graded papers, absent pupils, the average
// base grade, the share of 5 and 6, and, when there are any, pupils without a valid result
// (so that a sheet with gaps says so), then the signature lines of the teacher and the
// head teacher.
DistributionSheet distribution_sheet(const ClassTest& test);

}  // namespace zensomat
