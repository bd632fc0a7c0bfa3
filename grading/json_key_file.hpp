#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zensomat {

// Key files are a few hundred bytes; a larger text is not one of ours, and the writer
// refuses to produce one.
inline constexpr std::size_t MAX_KEY_FILE_SIZE = 1 << 20;

// One member of a key file: its name and its value as a number.
struct KeyFileMember {
    std::string name;
    double value = 0.0;
};

// Reads the top-level JSON object of a key file. Members keep the file's order; a
// repeated name keeps its first position and takes the later value. A value converts
// when it is a finite number, true or false, or a string holding a decimal number.
// Anything else — a missing or unreadable file, a byte-order mark, text that is not
// UTF-8 or not JSON, NaN, Infinity, a number too large for a double, a value that does
// not convert — gives nothing.
std::optional<std::vector<KeyFileMember>> read_key_file(const std::filesystem::path& file);
std::optional<std::vector<KeyFileMember>> parse_key_file(const std::string& text);

// The file's text: one member per line, indented by two blanks, non-ASCII as \u escapes,
// numbers as number text, "{}" when empty, the platform's line ends and none after the
// closing brace. Throws Error for a value that is not finite or a name that is not UTF-8,
// which the reader would refuse.
std::string key_file_text(const std::vector<KeyFileMember>& members);

// Creates config_dir and replaces `file` with the members in one step; throws Error,
// also for a value that is not finite (the file then stays as it was).
void write_key_file(const std::filesystem::path& file, const std::vector<KeyFileMember>& members);

}  // namespace zensomat
