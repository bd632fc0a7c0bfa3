#include "overview/grade_statistics.hpp"

#include "common/unicode.hpp"

namespace zensomat {

Statistik _calc_stats(const std::vector<UnifiedRow>& rows) {
    Statistik stats;
    for (int grade = 1; grade <= 6; ++grade) {
        stats.spiegel[grade] = 0;
    }
    long long sum = 0;
    for (const UnifiedRow& row : rows) {
        const std::string_view grade_text = strip_spaces(row.note);
        if (grade_text.empty() || grade_text.front() < '1' || grade_text.front() > '6') {
            continue;
        }
        const int grade = grade_text.front() - '0';
        ++stats.count;
        sum += grade;
        ++stats.spiegel[grade];
    }
    if (stats.count > 0) {
        stats.avg = static_cast<double>(sum) / static_cast<double>(stats.count);
    }
    return stats;
}

}  // namespace zensomat
