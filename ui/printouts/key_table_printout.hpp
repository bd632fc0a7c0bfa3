#pragma once

class QPagedPaintDevice;

namespace zensomat {

struct KeyTable;

// "Notenschlüssel": the head with the key, and the table of grades with their ranges.
void paint_key_table(QPagedPaintDevice& device, const KeyTable& table);

}  // namespace zensomat
