#pragma once

// The only code of ours that talks to the operating system directly, for what the file
// rules need; everything else stays portable standard C++, and the desktop interface
// reaches local sockets, processes and libraries through Qt.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zensomat {

// Line end of text files other than the CSV logs (those always use CR LF).
#ifdef _WIN32
inline constexpr std::string_view TEXT_LINE_END = "\r\n";
#else
inline constexpr std::string_view TEXT_LINE_END = "\n";
#endif

std::filesystem::path home_folder();
std::filesystem::path executable_folder();

std::string path_to_utf8(const std::filesystem::path& path);
std::filesystem::path path_from_utf8(std::string_view text);

// Who may read a file that the program creates. Files with pupils' names are pages of a
// grade book and are made for their owner alone (0600); the others follow the user's
// umask. A file that is replaced keeps its own mode instead (see keep_access_of).
enum class NewFileAccess { Usual, OwnerOnly };

// fopen with a path that may hold any character; nullptr and errno on failure. A file that
// the mode creates gets `access`; on Windows the folder's rights decide.
std::FILE* open_file(const std::filesystem::path& path, const char* mode,
                     NewFileAccess access = NewFileAccess::Usual);

// A file opened for reading by open_regular_file.
struct FileForReading {
    std::FILE* file = nullptr;  // nullptr when the open failed or found no regular file
    bool regular = true;        // false for a folder, a named pipe, a device, a socket
    std::uintmax_t size = 0;    // the size when it was opened
    std::error_code error;      // why the open failed
};

// Opens `path` for reading only when it is a regular file. A named pipe would make the
// open or the first read wait for a writer for ever, and a device such as /dev/zero never
// ends; both would hold up the whole program. The open does not wait, and the check is
// made on what was opened, so that nothing swapped into the path's place meanwhile gets
// through.
FileForReading open_regular_file(const std::filesystem::path& path);

// Gives the freshly created `file` the mode bits, owner and group of the existing file
// `model`, which it is about to replace. A group that cannot be kept takes the group's
// rights along: they were meant for that group only. Nothing to do when `model` does not
// exist, and nothing on Windows, where the folder's rights decide.
std::error_code keep_access_of(const std::filesystem::path& model, std::FILE* file);

// Whether the file at `path` must not be changed: its owner has no write bit (which holds
// for root too, who may write anything: a file made read-only is meant to stay as it is),
// or the system refuses this user to write it or to replace it in its folder. A missing
// file is not read-only.
bool is_read_only_file(const std::filesystem::path& path);

// Flushes the C buffers and asks the system to put the data on the disk.
bool flush_to_disk(std::FILE* file);

// Cuts the file at `path` to its first `size` bytes and asks the system to put the change
// on the disk.
void truncate_file(const std::filesystem::path& path, std::uintmax_t size,
                   std::error_code& error);

// A running writer's hold on its temporary file: while it lasts, remove_unclaimed() in
// this or any other process leaves the file alone, so that only the leftovers of writers
// that were killed get cleared away. On POSIX an advisory lock (flock) on a descriptor of
// its own, which outlives the closing of the written file until the rename is done; on
// Windows an open file cannot be deleted anyway, so there is nothing to hold.
class FileClaim {
public:
    FileClaim() = default;
    ~FileClaim() { release(); }
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;

    // Claims `file`, freshly created at `path`. False when a cleaner got to it first: the
    // caller then leaves the file to that cleaner and creates another one.
    bool take(std::FILE* file, const std::filesystem::path& path);
    void release();

private:
    int handle_ = -1;
};

// Removes the regular file at `path` unless a writer claims it; false when it stays.
bool remove_unclaimed(const std::filesystem::path& path);

// Renames `from` over `to`, replacing `to` in one step where the system allows it.
void replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error);

std::tm local_time_of(std::time_t moment);

// Whether the last open that failed with EACCES was refused because another program holds
// the file open without sharing it. Only Windows has such locks; elsewhere false.
bool last_failure_was_file_in_use();

}  // namespace zensomat
