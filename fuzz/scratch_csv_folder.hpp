#pragma once

#include <filesystem>
#include <string_view>

namespace zensomat::fuzz {

// A fresh folder of its own for this process, set as the CSV folder of APP_CONFIG, so
// that the log readers read what the fuzzer wrote and parallel runs do not meet. It is
// removed when the process ends normally.
const std::filesystem::path& scratch_csv_folder();

// Replaces `file` with exactly `bytes`; aborts when it cannot, since a target that
// reads a stale file would test nothing.
void write_bytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace zensomat::fuzz
