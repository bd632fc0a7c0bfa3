#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/platform.hpp"

namespace zensomat {

// The whole content of a regular file as bytes, reading no more than `limit` bytes and one
// to tell that there are more. Throws Error naming the file when it cannot be read, when it
// is no regular file (a folder, a named pipe, a device), or when it holds more than
// `limit` bytes.
std::string read_whole_file(const std::filesystem::path& path, std::size_t limit);

// Writes every byte or throws Error naming `path`. All writes of result and settings
// files go through here, so a test can make one of them fail.
void write_all(std::FILE* file, std::string_view bytes, const std::filesystem::path& path);

// Closes and throws Error when the close reports a failed write.
void close_checked(std::FILE* file, const std::filesystem::path& path);

// Puts everything written on the disk and closes, throwing Error when any step fails
// (a full disk often shows only here). The file is closed in every case.
void sync_and_close(std::FILE* file, const std::filesystem::path& path);

// Appends `bytes` to the file, creating it with `access` when missing, with every step
// checked.
void append_to_file(const std::filesystem::path& path, std::string_view bytes,
                    NewFileAccess access = NewFileAccess::Usual);

// Creates the folder with its missing parents; an existing folder is fine. Throws Error.
void create_folders(const std::filesystem::path& folder);

// Whether anything stands at `path`; an error while looking counts as no.
bool path_exists(const std::filesystem::path& path);

// Removes a file, never a folder. Throws Error "„<path>“: <reason>" when the file is
// missing, is a folder or cannot be removed.
void delete_file(const std::filesystem::path& path);

namespace test_hooks {
// Makes the n-th write to the file `target` from now on fail (1 = the next one) after
// half of its bytes got out, as a full disk does. Writes of an atomic replacement count
// for its target, not for its temporary file. Every other file is written as usual.
void fail_write_to(const std::filesystem::path& target, int nth = 1);
void clear_write_failures();
}  // namespace test_hooks

}  // namespace zensomat
