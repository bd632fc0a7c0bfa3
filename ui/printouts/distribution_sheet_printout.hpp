#pragma once

class QPagedPaintDevice;

namespace zensomat {

struct DistributionSheet;

// "Notenspiegel": the head, the counts per base grade as a table with bars, the figures,
// the rule line and the lines for the signatures of the teacher and the head teacher.
void paint_distribution_sheet(QPagedPaintDevice& device, const DistributionSheet& sheet);

}  // namespace zensomat
