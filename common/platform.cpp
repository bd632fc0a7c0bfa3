#include "common/platform.hpp"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace zensomat {

std::string path_to_utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path home_folder() {
#ifdef _WIN32
    if (const wchar_t* profile = _wgetenv(L"USERPROFILE"); profile && *profile) {
        return profile;
    }
    const wchar_t* drive = _wgetenv(L"HOMEDRIVE");
    const wchar_t* rest = _wgetenv(L"HOMEPATH");
    if (drive && rest) {
        return std::filesystem::path(drive) / rest;
    }
    return std::filesystem::current_path();
#else
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
#endif
}

std::filesystem::path executable_folder() {
#if defined(_WIN32)
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(),
                                            static_cast<DWORD>(buffer.size()));
    if (length == 0) {
        return std::filesystem::current_path();
    }
    return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
#elif defined(__APPLE__)
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1);
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) {
        return std::filesystem::current_path();
    }
    std::error_code ignored;
    const auto resolved = std::filesystem::canonical(buffer.data(), ignored);
    return (ignored ? std::filesystem::path(buffer.data()) : resolved).parent_path();
#else
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path();
    }
    return self.parent_path();
#endif
}

std::FILE* open_file(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool flush_to_disk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    int result = 0;
    do {
        result = fsync(fileno(file));
    } while (result != 0 && errno == EINTR);
    // Some file systems (pipes, /dev/full, certain network mounts) cannot sync; the
    // write itself has been checked already, so only real I/O errors count.
    return result == 0 || errno == EINVAL || errno == ENOTSUP;
#endif
}

void truncate_file(const std::filesystem::path& path, std::uintmax_t size,
                   std::error_code& error) {
    error.clear();
#ifdef _WIN32
    int handle = -1;
    if (_wsopen_s(&handle, path.c_str(), _O_WRONLY | _O_BINARY, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0) {
        error = std::error_code(errno, std::generic_category());
        return;
    }
    if (_chsize_s(handle, static_cast<__int64>(size)) != 0 || _commit(handle) != 0) {
        error = std::error_code(errno, std::generic_category());
    }
    _close(handle);
#else
    int handle = -1;
    do {
        handle = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        error = std::error_code(errno, std::generic_category());
        return;
    }
    int result = 0;
    do {
        result = ftruncate(handle, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        do {
            result = fsync(handle);
        } while (result != 0 && errno == EINTR);
        // As in flush_to_disk: a file system that cannot sync has still been cut.
        if (result != 0 && (errno == EINVAL || errno == ENOTSUP)) {
            result = 0;
        }
    }
    if (result != 0) {
        error = std::error_code(errno, std::generic_category());
    }
    close(handle);
#endif
}

void replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error) {
#ifdef _WIN32
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
        return;
    }
    error.clear();
#else
    std::filesystem::rename(from, to, error);
#endif
}

#ifndef _WIN32
namespace {

bool is_file_at(int descriptor, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace
#endif

bool FileClaim::take([[maybe_unused]] std::FILE* file,
                     [[maybe_unused]] const std::filesystem::path& path) {
    release();
#ifndef _WIN32
    // A descriptor of its own keeps the lock after the written file is closed.
    const int descriptor = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) {
        return true;  // unprotected, but the write itself can go on
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool taken_by_cleaner = errno == EWOULDBLOCK;
        if (taken_by_cleaner) {
            close(descriptor);
            return false;
        }
        // A file system without locks: nothing can be protected, nor will it be cleared.
    } else if (!is_file_at(descriptor, path)) {
        close(descriptor);  // a cleaner locked and removed it before the lock was taken
        return false;
    }
    handle_ = descriptor;
#endif
    return true;
}

void FileClaim::release() {
#ifndef _WIN32
    if (handle_ >= 0) {
        close(handle_);
    }
#endif
    handle_ = -1;
}

bool remove_unclaimed(const std::filesystem::path& path) {
#ifdef _WIN32
    // Fails while any writer has the file open.
    return DeleteFileW(path.c_str()) != 0;
#else
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    const bool removed = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                         flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
                         is_file_at(descriptor, path) && unlink(path.c_str()) == 0;
    close(descriptor);
    return removed;
#endif
}

std::tm local_time_of(std::time_t moment) {
    std::tm result{};
#ifdef _WIN32
    localtime_s(&result, &moment);
#else
    localtime_r(&moment, &result);
#endif
    return result;
}

#ifdef _WIN32

std::filesystem::path private_socket_folder() { return {}; }
int listen_locally(const std::filesystem::path&) { return -1; }
int accept_locally(int) { return -1; }
std::optional<char> send_locally(const std::filesystem::path&, std::string_view, int) {
    return std::nullopt;
}
bool receive_available(int, std::string&) { return false; }
void send_byte(int, char) {}
void close_handle(int) {}
bool peer_is_same_user(int) { return false; }

#else

namespace {

#ifndef MSG_NOSIGNAL
constexpr int MSG_NOSIGNAL = 0;  // where it is missing, a closed peer's signal is the default
#endif

// Not inherited by programs we start (the viewer); optionally never blocking.
int prepared_socket(int handle, bool nonblocking) {
    if (handle < 0) {
        return -1;
    }
    fcntl(handle, F_SETFD, FD_CLOEXEC);
    if (nonblocking) {
        fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) | O_NONBLOCK);
    }
    return handle;
}

// Ours, a folder, and closed to everybody else: only then is a socket in it private.
bool is_private_folder(const char* folder) {
    struct stat info {};
    return lstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

bool socket_address(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string& native = path.native();
    if (native.size() >= sizeof address.sun_path) {
        return false;
    }
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.c_str(), native.size() + 1);
    return true;
}

int connected_socket(const std::filesystem::path& path) {
    sockaddr_un address{};
    if (!socket_address(path, address)) {
        return -1;
    }
    const int handle = prepared_socket(socket(AF_UNIX, SOCK_STREAM, 0), false);
    if (handle < 0) {
        return -1;
    }
    if (connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(handle);
        return -1;
    }
    return handle;
}

bool wait_for(int handle, short events, int timeout_ms) {
    pollfd watched{handle, events, 0};
    int result = 0;
    do {
        result = poll(&watched, 1, timeout_ms);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

}  // namespace

std::filesystem::path private_socket_folder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime == '/' && is_private_folder(runtime)) {
        return runtime;
    }
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / ("zensomat-" + std::to_string(getuid()));
    if (error) {
        return {};
    }
    mkdir(folder.c_str(), 0700);  // may exist; checked below either way
    return is_private_folder(folder.c_str()) ? folder : std::filesystem::path();
}

int listen_locally(const std::filesystem::path& path) {
    if (const int answering = connected_socket(path); answering >= 0) {
        close(answering);
        return -1;
    }
    sockaddr_un address{};
    if (!socket_address(path, address)) {
        return -1;
    }
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
        unlink(path.c_str());
    }
    const int handle = prepared_socket(socket(AF_UNIX, SOCK_STREAM, 0), true);
    if (handle < 0) {
        return -1;
    }
    if (bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(handle, 8) != 0) {
        close(handle);
        return -1;
    }
    return handle;
}

int accept_locally(int listener) {
    return prepared_socket(accept(listener, nullptr, nullptr), true);
}

std::optional<char> send_locally(const std::filesystem::path& path, std::string_view message,
                                 int timeout_ms) {
    const int handle = connected_socket(path);
    if (handle < 0) {
        return std::nullopt;
    }
    std::optional<char> answer;
    std::size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t written =
            send(handle, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            close(handle);
            return std::nullopt;
        }
        sent += static_cast<std::size_t>(written);
    }
    char byte = 0;
    if (wait_for(handle, POLLIN, timeout_ms) && recv(handle, &byte, 1, 0) == 1) {
        answer = byte;
    }
    close(handle);
    return answer;
}

bool receive_available(int handle, std::string& received) {
    char buffer[4096];
    while (true) {
        const ssize_t count = recv(handle, buffer, sizeof buffer, 0);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void send_byte(int handle, char byte) { send(handle, &byte, 1, MSG_NOSIGNAL); }

void close_handle(int handle) {
    if (handle >= 0) {
        close(handle);
    }
}

bool peer_is_same_user(int handle) {
#if defined(__linux__)
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(handle, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        return false;
    }
    return peer.uid == getuid();
#else
    uid_t user = 0;
    gid_t group = 0;
    if (getpeereid(handle, &user, &group) != 0) {
        return false;
    }
    return user == getuid();
#endif
}

#endif

}  // namespace zensomat
