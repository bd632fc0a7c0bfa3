#pragma once

#include <filesystem>
#include <string_view>

namespace zensomat {

// Replaces `target` with `bytes` in one step: a unique temporary file in the same
// folder is written, checked, synced and renamed over the target. On any failure the
// temporary file is removed, the target keeps its old content and Error is thrown.
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace zensomat
