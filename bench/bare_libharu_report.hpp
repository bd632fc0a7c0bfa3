#pragma once

#include <filesystem>
#include <vector>

#include "support/recording_canvas.hpp"

namespace zensomat::bench {

// The least that libharu itself needs for a report: replays recorded drawing calls,
// whose texts are already WinAnsi, straight into libharu with compression on, and
// saves the document as `target` the way a plain libharu program would.
void draw_with_bare_libharu(const std::vector<support::RecordingCanvas::Op>& ops, double width,
                            double height, const std::filesystem::path& target);

}  // namespace zensomat::bench
