#include "classtest/printout_distribution_sheet.hpp"

#include "classtest/evaluation.hpp"
#include "grading/grade_notation.hpp"

namespace zensomat {

DistributionSheet distribution_sheet(const ClassTest& test) {
    const ClassEvaluation evaluation = evaluate(test);
    DistributionSheet sheet;
    sheet.head = printout_head(test);
    for (int base = 1; base <= 6; ++base) {
        sheet.grade_captions[base - 1] =
            std::to_string(base) + " (" + std::string(base_grade_description(base)) + ")";
        sheet.counts[base - 1] = evaluation.distribution.count(base);
    }
    sheet.figures = {{"Bewertete Arbeiten", std::to_string(evaluation.graded)},
                     {"Gefehlt", std::to_string(evaluation.absent)},
                     {"Durchschnitt", evaluation.average_text},
                     {"Anteil 5 und 6", evaluation.weak_share_text}};
    if (const int missing = evaluation.not_entered + evaluation.invalid; missing > 0) {
        sheet.figures.push_back({"Ohne gültiges Ergebnis", std::to_string(missing)});
    }
    sheet.rule_line = evaluation.rule_line;
    sheet.signatures = {{"Datum", "Lehrkraft"},
                        {"Datum", "Kenntnis genommen / genehmigt (Schulleitung)"}};
    return sheet;
}

}  // namespace zensomat
