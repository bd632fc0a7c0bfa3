#pragma once

// The only place that talks to the operating system directly; everything else stays
// portable standard C++.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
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

// fopen with a path that may hold any character; nullptr and errno on failure.
std::FILE* open_file(const std::filesystem::path& path, const char* mode);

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

// Local sockets between the programs of one user (Unix domain sockets; on Windows there
// are none yet, and every function below reports "nobody there"). Handles are file
// descriptors, -1 for none.
//
// A folder that only this user can enter, for such sockets: XDG_RUNTIME_DIR where it is
// set and private, else a private folder of ours in the temporary folder; empty when
// neither can be had safely.
std::filesystem::path private_socket_folder();
// Listens at `path` without blocking; -1 when a program answers there already or the
// socket cannot be made. A socket file that nobody answers on was left by a program that
// was killed and is replaced.
int listen_locally(const std::filesystem::path& path);
// A waiting connection on `listener`, not blocking; -1 when there is none.
int accept_locally(int listener);
// Sends `message` to the program listening at `path` and waits up to `timeout_ms` for
// its one-byte answer; nothing when nobody listens or answers in time.
std::optional<char> send_locally(const std::filesystem::path& path, std::string_view message,
                                 int timeout_ms);
// What has arrived on `handle` without blocking: bytes appended to `received`; false once
// the other side has closed or the connection failed.
bool receive_available(int handle, std::string& received);
void send_byte(int handle, char byte);
void close_handle(int handle);
// True when the program at the other end of the connected local socket `handle` runs as
// the same user as this one.
bool peer_is_same_user(int handle);

}  // namespace zensomat
