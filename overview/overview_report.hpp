#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "overview/pdf_canvas.hpp"
#include "storage/result_logs.hpp"

namespace zensomat {

// A4 portrait in PDF points, from the centimetre measures of the page.
inline constexpr double CM = 72.0 / 2.54;
inline constexpr double PAGE_WIDTH = 21.0 * CM;
inline constexpr double PAGE_HEIGHT = 29.7 * CM;
inline constexpr double MARGIN = 2.0 * CM;
inline constexpr double CONTENT_LEFT = MARGIN;
inline constexpr double CONTENT_RIGHT = PAGE_WIDTH - MARGIN;
inline constexpr double TITLE_BASELINE = PAGE_HEIGHT - MARGIN;
inline constexpr double CURSOR_TOP = PAGE_HEIGHT - MARGIN - 28.0;

inline constexpr RgbColor RULE_GREY = {128.0 / 255.0, 128.0 / 255.0, 128.0 / 255.0};
inline constexpr double RULE_WIDTH = 0.5;

// Draws the page title and, right-aligned, the current local time, read anew for each
// page.
void draw_header(PdfCanvas& canvas);

// Draws the six column headers with baseline y and the rule under them; returns the
// columns' x positions.
std::array<double, 6> draw_table_header(PdfCanvas& canvas, double y);

// The description as the report draws it: up to 80 characters whole, a longer one as
// its first 79 and "…" (80 in all), kept in `buffer`.
std::string_view shorten_description(std::string_view text, std::string& buffer);

// The average with two decimals, ties to the even digit ("2.12" for 2.125); "–" when
// no grade counted.
std::string average_text(double average, int count);

// Draws the whole report of the sorted combined table: one group per exact name, in
// the order of the lower-cased names, then the statistics over all rows.
void draw_overview_report(PdfCanvas& canvas, const std::vector<ResultRow>& rows);

}  // namespace zensomat
