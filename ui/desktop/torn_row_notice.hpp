#pragma once

namespace zensomat {

class DesktopServices;
struct TornRow;

// Tells the teacher that a torn row was moved out of a result log, and where it is kept.
void tell_about_torn_row(DesktopServices& desktop, const TornRow& torn);

}  // namespace zensomat
