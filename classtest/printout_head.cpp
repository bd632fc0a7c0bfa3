#include "classtest/printout_head.hpp"

#include "classtest/class_test_file.hpp"
#include "classtest/german_numbers.hpp"
#include "common/unicode.hpp"

namespace zensomat {

namespace {

std::string or_dash(std::string_view text) {
    const std::string_view stripped = strip_spaces(text);
    return stripped.empty() ? "–" : std::string(stripped);
}

std::string key_values(const ClassTest& test) {
    std::string values;
    const auto add = [&values](const std::string& part) {
        values += (values.empty() ? "" : ", ") + part;
    };
    if (test.head.kind == TestKind::Points) {
        for (const auto& [grade, percent] : test.key.percentages) {
            add(std::to_string(grade) + " ab " + short_number_text(percent) + " %");
        }
    } else {
        for (const ErrorLimit& limit : test.key.limits) {
            add(limit.grade + " bis " + short_number_text(limit.max_errors) + " Fehler");
        }
    }
    return values;
}

}  // namespace

std::string_view printout_name(Printout printout) {
    switch (printout) {
        case Printout::KeyTable: return "Notenschlüssel";
        case Printout::DistributionSheet: return "Notenspiegel";
        case Printout::Slips: return "Ergebniszettel";
    }
    return "";
}

std::string printout_file_name(Printout printout, const ClassTest& test) {
    return std::string(printout_name(printout)) + "_" + class_test_file_stem(test) + ".pdf";
}

PrintoutHead printout_head(const ClassTest& test) {
    const TestHead& head = test.head;
    PrintoutHead printed;
    printed.title = class_test_title(test);
    printed.fields = {{"Fach/Thema", or_dash(head.subject)},
                      {"Klasse", or_dash(head.class_name)},
                      {"Datum", date_text(head.date)}};
    if (head.kind == TestKind::Points) {
        printed.fields.push_back({"Art", "Lernzielkontrolle"});
        printed.fields.push_back({"Maximalpunkte", short_number_text(head.max_points)});
        printed.fields.push_back({"Punkteschritt", short_number_text(head.point_step)});
    } else {
        printed.fields.push_back({"Art", "Diktat (" + head.dictation_kind + ")"});
    }
    const std::string name = or_dash(test.key.name);
    printed.key = {"Schlüssel", name + ": " + key_values(test)};
    return printed;
}

}  // namespace zensomat
