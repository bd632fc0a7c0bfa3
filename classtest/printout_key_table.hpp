#pragma once

#include <string>
#include <vector>

#include "classtest/class_test.hpp"
#include "classtest/printout_head.hpp"

namespace zensomat {

// One line of the key table: a grade and the results that earn it.
struct KeyTableLine {
    std::string grade;        // "2+"
    std::string description;  // "gut": the grade stands beside it
    std::string range;        // "41 – 43,5", "50", "ab 16", or "–" when no result earns it
    std::string percent_range;  // points tests: "82,0 – 87,0 %" or "–"; dictations: empty

    bool operator==(const KeyTableLine&) const = default;
};

// "Notenschlüssel": the head with the key, and one line per grade of GRADES in their order.
struct KeyTable {
    PrintoutHead head;
    std::vector<std::string> columns;  // "Note", "Beschreibung", "Punkte", "Prozent" / "Fehler"
    std::vector<KeyTableLine> lines;

    bool operator==(const KeyTable&) const = default;
};

// The ranges come from grading every result the test can give with the same code that
// grades the pupils: points tests every multiple of the point step from 0 to the maximum,
// dictations every half error from 0 to half an error above the highest limit. That last
// count's grade is the one every higher count gets too, so its line reads "ab <fewest
// errors>". Throws Error with the reason when the test's settings keep it from grading
// (grading_problem), or when there are too many results to list.
KeyTable key_table(const ClassTest& test);

}  // namespace zensomat
