#include "overview/overview_report.hpp"

#include <unordered_map>

#include "common/number_text.hpp"
#include "common/time_stamp.hpp"
#include "common/unicode.hpp"
#include "grading/grade_distribution.hpp"

namespace zensomat {

namespace {

constexpr double DATE_BASELINE = TITLE_BASELINE + 2.0;
// A new pupil group needs room for its heading and at least five rows; a row only needs its
// own line; the statistics block may reach 8 pt into the bottom margin.
constexpr double GROUP_LIMIT = MARGIN + 120.0;
constexpr double ROW_LIMIT = MARGIN + 40.0;
constexpr double STATISTICS_LIMIT = MARGIN + 120.0;
constexpr double ROW_PITCH = 14.0;
constexpr std::size_t DESCRIPTION_LIMIT = 80;
// libharu refuses a text of more than 65535 bytes, which would stop the whole report for
// one absurd name. No text of this many code points can be seen whole anyway: even in
// Helvetica's narrowest glyph (the apostrophe, 1.91 pt at 10 pt, the smallest size
// drawn) 300 of them reach from the left margin past the page's right edge, so the cut
// only takes what lay beyond the paper (marks and joiners, which draw nothing, aside).
constexpr std::size_t DRAWN_TEXT_LIMIT = 300;

constexpr std::array<std::string_view, 6> COLUMN_HEADERS = {
    "Datum", "Fach/Thema", "Art", "Punkte/Fehler", "Note", "Beschreibung"};
constexpr std::array<double, 6> COLUMN_X = {
    CONTENT_LEFT,           CONTENT_LEFT + 3.0 * CM,  CONTENT_LEFT + 7.8 * CM,
    CONTENT_LEFT + 11.5 * CM, CONTENT_LEFT + 14.2 * CM, CONTENT_LEFT + 15.8 * CM};

struct PupilGroup {
    std::string_view name;
    std::vector<const ResultRow*> rows;
};

// One group per exact name (case and blanks count), in the order in which the names
// first occur. In the sorted table that is already the order of the lower-cased names.
std::vector<PupilGroup> group_by_pupil(const std::vector<ResultRow>& rows) {
    std::unordered_map<std::string_view, std::size_t> index;
    std::vector<PupilGroup> groups;
    std::size_t group = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The sorted table has a pupil's rows together: no lookup for those.
        if (i == 0 || rows[i].name != rows[i - 1].name) {
            const auto [entry, added] = index.try_emplace(rows[i].name, groups.size());
            if (added) {
                groups.push_back({rows[i].name, {}});
            }
            group = entry->second;
        }
        groups[group].rows.push_back(&rows[i]);
    }
    return groups;
}

class ReportLayout {
public:
    explicit ReportLayout(PdfCanvas& canvas) : canvas_(canvas) {}

    void draw(const std::vector<ResultRow>& rows) {
        cursor_ = CURSOR_TOP;
        draw_header(canvas_);
        for (const PupilGroup& group : group_by_pupil(rows)) {
            draw_group(group);
        }
        draw_statistics(rows);
    }

private:
    void begin_page() {
        canvas_.new_page();
        draw_header(canvas_);
        cursor_ = CURSOR_TOP;
    }

    // The group title or its continuation, the rule under it and the column headers;
    // leaves the cursor at the first row, with the font of the rows set.
    void draw_heading(const std::string& title) {
        canvas_.set_font(HELVETICA_BOLD, 12);
        canvas_.set_stroke_color(RULE_GREY);
        canvas_.text_left(CONTENT_LEFT, cursor_, title);
        cursor_ -= 8;
        canvas_.set_line_width(RULE_WIDTH);
        canvas_.line(CONTENT_LEFT, cursor_, CONTENT_RIGHT, cursor_);
        cursor_ -= 10;
        columns_ = draw_table_header(canvas_, cursor_);
        cursor_ -= 16;
        canvas_.set_font(HELVETICA, 10);
    }

    void draw_group(const PupilGroup& group) {
        if (cursor_ - 18 < GROUP_LIMIT) {
            begin_page();
        }
        const std::string title =
            "👤 " + std::string(shorten_end(group.name, DRAWN_TEXT_LIMIT, shortened_));
        draw_heading(title);
        for (const ResultRow* row : group.rows) {
            if (cursor_ < ROW_LIMIT) {
                begin_page();
                draw_heading(title + " (Fortsetzung)");
            }
            draw_row(*row);
            cursor_ -= ROW_PITCH;
        }
        cursor_ -= 8;
    }

    void draw_row(const ResultRow& row) {
        cell(0, row.date);
        cell(1, row.subject);
        cell(2, row.kind);
        cell(3, row.score);
        cell(4, row.grade);
        canvas_.text_left(columns_[5], cursor_,
                          shorten_description(row.description, shortened_));
    }

    void cell(std::size_t column, std::string_view text) {
        canvas_.text_left(columns_[column], cursor_,
                          shorten_end(text, DRAWN_TEXT_LIMIT, shortened_));
    }

    void draw_statistics(const std::vector<ResultRow>& rows) {
        GradeDistribution grades;
        for (const ResultRow& row : rows) {
            grades.add_grade_strict(row.grade);
        }
        if (cursor_ < STATISTICS_LIMIT) {
            begin_page();
        }
        canvas_.set_font(HELVETICA_BOLD, 12);
        canvas_.text_left(CONTENT_LEFT, cursor_, "📈 Statistik (gesamt)");
        cursor_ -= 10;
        canvas_.set_line_width(RULE_WIDTH);
        canvas_.set_stroke_color(RULE_GREY);
        canvas_.line(CONTENT_LEFT, cursor_, CONTENT_RIGHT, cursor_);
        cursor_ -= 14;
        canvas_.set_font(HELVETICA, 11);
        canvas_.text_left(CONTENT_LEFT, cursor_,
                          "Anzahl Einträge: " + std::to_string(grades.total()));
        cursor_ -= 16;
        canvas_.text_left(CONTENT_LEFT, cursor_,
                          "Durchschnittsnote (Grundnote 1–6): " +
                              average_text(grades.average(), grades.total()));
        cursor_ -= 18;
        canvas_.set_font(HELVETICA, 10);
        for (int grade = 1; grade <= 6; ++grade) {
            canvas_.text_left(CONTENT_LEFT, cursor_,
                              "Note " + std::to_string(grade) + ": " +
                                  std::to_string(grades.count(grade)));
            cursor_ -= 14;
        }
    }

    PdfCanvas& canvas_;
    double cursor_ = CURSOR_TOP;
    std::array<double, 6> columns_{};
    std::string shortened_;  // reused, so that rows need no allocation of their own
};

}  // namespace

void draw_header(PdfCanvas& canvas) {
    canvas.set_font(HELVETICA_BOLD, 16);
    canvas.text_left(CONTENT_LEFT, TITLE_BASELINE, "📘 Zensomat – Gesamtübersicht");
    canvas.set_font(HELVETICA, 9);
    canvas.text_right(CONTENT_RIGHT, DATE_BASELINE, time_stamp_text(now()));
}

std::array<double, 6> draw_table_header(PdfCanvas& canvas, double y) {
    canvas.set_font(HELVETICA_BOLD, 10);
    for (std::size_t column = 0; column < COLUMN_X.size(); ++column) {
        canvas.text_left(COLUMN_X[column], y, COLUMN_HEADERS[column]);
    }
    // The stroke colour was set on this page with the heading just before.
    canvas.set_line_width(RULE_WIDTH);
    canvas.line(CONTENT_LEFT, y - 2, CONTENT_RIGHT, y - 2);
    return COLUMN_X;
}

std::string_view shorten_description(std::string_view text, std::string& buffer) {
    return shorten_end(text, DESCRIPTION_LIMIT, buffer);
}

std::string average_text(double average, int count) {
    if (count == 0) {
        return "–";
    }
    return fixed_text(average, 2);
}

void draw_overview_report(PdfCanvas& canvas, const std::vector<ResultRow>& rows) {
    ReportLayout(canvas).draw(rows);
}

}  // namespace zensomat
