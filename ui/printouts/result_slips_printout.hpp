#pragma once

#include <QFont>

class QPagedPaintDevice;

namespace zensomat {

struct ResultSlips;

// "Ergebniszettel": four slips to a page, each in its own quarter, with dashed lines to
// cut along between them; a slip is never split across pages.
void paint_result_slips(QPagedPaintDevice& device, const ResultSlips& slips);

inline constexpr int SLIPS_PER_PAGE = 4;

// The font a slip's name is drawn in.
QFont slip_name_font();

}  // namespace zensomat
