#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classtest/class_test.hpp"

namespace zensomat {

// The three class test printouts. Their names are what the menu and the sheets show.
enum class Printout { KeyTable, DistributionSheet, Slips };

// "Notenschlüssel", "Notenspiegel", "Ergebniszettel"
std::string_view printout_name(Printout printout);

// "Notenschlüssel_Bruchrechnen_6b_2026-12-16.pdf": what "Als PDF speichern …" suggests.
std::string printout_file_name(Printout printout, const ClassTest& test);

// One "label: value" line of a printout.
struct PrintoutField {
    std::string label;
    std::string value;

    bool operator==(const PrintoutField&) const = default;
};

// The head every printout starts with.
struct PrintoutHead {
    std::string title;                  // class_test_title: "Bruchrechnen 6b"
    std::vector<PrintoutField> fields;  // Fach/Thema, Klasse, Datum, Art, Maximalpunkte
    PrintoutField key;  // "Schlüssel": its name and values, for the sheets that show it

    bool operator==(const PrintoutHead&) const = default;
};

// Empty subject or class read "–", so that a gap on paper is not taken for a misprint.
// Points tests: Art "Lernzielkontrolle", Maximalpunkte, Punkteschritt, and the key as
// "IHK: 1 ab 92 %, 2 ab 81 %, …"; dictations: Art "Diktat (<kind>)" and the key as
// "Standard: 1 bis 0 Fehler, 1- bis 0,5 Fehler, …".
PrintoutHead printout_head(const ClassTest& test);

}  // namespace zensomat
