#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/log_repair.hpp"
#include "storage/settings.hpp"

namespace zensomat::fuzz {

// Settings whose CSV and PDF folder is a fresh folder of this process's own, so that the
// log readers read what the fuzzer wrote and parallel runs do not meet. The folder is
// removed when the process ends normally.
const Settings& scratch_settings();

// Replaces `file` with exactly `bytes`; aborts when it cannot, since a target that
// reads a stale file would test nothing.
void write_bytes(const std::filesystem::path& file, std::string_view bytes);

// The bytes of `file`; aborts when it cannot be read.
std::string read_bytes(const std::filesystem::path& file);

// Checks what a reading or an append did to `log`, whose content was `before`. When it set
// a torn row aside, that row's file is the only one beside the log, holds exactly the bytes
// that left the log, and the log begins with the rest of `before`; otherwise there is no
// such file and the log begins with all of `before`. Returns how many bytes of `before`
// stayed in the log, and removes the row's file, so that the next input starts afresh.
std::size_t require_torn_row_kept(const std::filesystem::path& log, std::string_view before,
                                  const std::optional<TornRow>& torn);

}  // namespace zensomat::fuzz
