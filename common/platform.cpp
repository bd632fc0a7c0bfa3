#include "common/platform.hpp"

#include "common/errors.hpp"

#include <cerrno>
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

namespace {

// A stream on the freshly opened `descriptor`, with fopen's `mode` less its "x", which
// the open has already obeyed; the descriptor is closed when no stream can be made.
std::FILE* stream_on(int descriptor, std::string_view mode) {
    std::string stream_mode;
    for (const char flag : mode) {
        if (flag != 'x') {
            stream_mode += flag;
        }
    }
#ifdef _WIN32
    std::FILE* file = _fdopen(descriptor, stream_mode.c_str());
#else
    std::FILE* file = fdopen(descriptor, stream_mode.c_str());
#endif
    if (!file) {
        const int saved = errno;
#ifdef _WIN32
        _close(descriptor);
#else
        close(descriptor);
#endif
        errno = saved;
    }
    return file;
}

}  // namespace

#ifndef _WIN32
namespace {

constexpr mode_t PERMISSION_BITS = S_IRWXU | S_IRWXG | S_IRWXO;

std::error_code errno_code() { return {errno, std::generic_category()}; }

// fopen's modes on open(2), so that a file created gets `created` as its mode bits (less
// what the umask takes away), and so that only a regular file is opened: a named pipe in
// a file's place would make the open wait for a reader for ever, and a device would take
// what is written without keeping it.
std::FILE* open_with_mode(const std::filesystem::path& path, std::string_view mode,
                          mode_t created) {
    const bool update = mode.find('+') != std::string_view::npos;
    int flags = O_CLOEXEC | (update ? O_RDWR : O_WRONLY);
    if (mode.starts_with('w')) {
        flags |= O_CREAT | O_TRUNC;
    } else if (mode.starts_with('a')) {
        flags |= O_CREAT | O_APPEND;
    } else {
        flags = O_CLOEXEC | (update ? O_RDWR : O_RDONLY);
    }
    if (mode.find('x') != std::string_view::npos) {
        flags |= O_EXCL;
    }
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY, created);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (!regular || fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int saved = regular ? errno : EINVAL;
        close(descriptor);
        errno = saved;
        return nullptr;
    }
    return stream_on(descriptor, mode);
}

}  // namespace
#endif

std::FILE* open_file(const std::filesystem::path& path, const char* mode,
                     [[maybe_unused]] NewFileAccess access) {
#ifdef _WIN32
    // Through _wsopen_s, because the msvcrt.dll that MinGW programs use knows no "x" in
    // fopen's modes; and only a file on a disk, as on the other systems.
    const std::string_view text(mode);
    const bool update = text.find('+') != std::string_view::npos;
    int flags = _O_BINARY | _O_NOINHERIT | (update ? _O_RDWR : _O_WRONLY);
    if (text.starts_with('w')) {
        flags |= _O_CREAT | _O_TRUNC;
    } else if (text.starts_with('a')) {
        flags |= _O_CREAT | _O_APPEND;
    } else {
        flags = _O_BINARY | _O_NOINHERIT | (update ? _O_RDWR : _O_RDONLY);
    }
    if (text.find('x') != std::string_view::npos) {
        flags |= _O_EXCL;
    }
    int descriptor = -1;
    if (const errno_t failed = _wsopen_s(&descriptor, path.c_str(), flags, _SH_DENYNO,
                                         _S_IREAD | _S_IWRITE);
        failed != 0) {
        errno = failed;
        return nullptr;
    }
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) != FILE_TYPE_DISK) {
        _close(descriptor);
        errno = EINVAL;
        return nullptr;
    }
    return stream_on(descriptor, text);
#else
    constexpr mode_t OWNER = S_IRUSR | S_IWUSR;
    constexpr mode_t EVERYONE = OWNER | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    return open_with_mode(path, mode, access == NewFileAccess::OwnerOnly ? OWNER : EVERYONE);
#endif
}

FileForReading open_regular_file(const std::filesystem::path& path) {
    FileForReading opened;
#ifdef _WIN32
    // A folder cannot even be opened as a file; it is no file, whatever the system says.
    if (const DWORD attributes = GetFileAttributesW(path.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        opened.regular = false;
        return opened;
    }
    opened.file = open_file(path, "rb");
    if (!opened.file) {
        if (errno == EINVAL) {
            opened.regular = false;
        } else {
            opened.error = std::error_code(errno, std::generic_category());
        }
        return opened;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(opened.file)));
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        std::fclose(opened.file);
        opened.file = nullptr;
        opened.regular = false;
        return opened;
    }
    opened.size = static_cast<std::uintmax_t>(size.QuadPart);
#else
    // The path is looked at first, so that a device is not even opened: opening some of
    // them does something of its own.
    struct stat named {};
    if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        opened.regular = false;
        return opened;
    }
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        opened.error = errno_code();
        return opened;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        opened.error = errno_code();
        close(descriptor);
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        opened.regular = false;
        return opened;
    }
    // A regular file is read as usual from here on, waiting for the disk where it must.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !(opened.file = fdopen(descriptor, "rb"))) {
        opened.error = errno_code();
        close(descriptor);
        return opened;
    }
    opened.size = static_cast<std::uintmax_t>(status.st_size);
#endif
    return opened;
}

std::error_code keep_access_of([[maybe_unused]] const std::filesystem::path& model,
                               [[maybe_unused]] std::FILE* file) {
#ifndef _WIN32
    struct stat kept {};
    if (stat(model.c_str(), &kept) != 0) {
        return {};
    }
    const int descriptor = fileno(file);
    struct stat made {};
    if (fstat(descriptor, &made) != 0) {
        return errno_code();
    }
    mode_t mode = kept.st_mode & PERMISSION_BITS;
    // Only root may give a file to another owner; anyone may give it to a group of their own.
    if ((made.st_uid != kept.st_uid || made.st_gid != kept.st_gid) &&
        fchown(descriptor, kept.st_uid, kept.st_gid) != 0 &&
        fchown(descriptor, static_cast<uid_t>(-1), kept.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(S_IRWXG);
    }
    // A file system without modes of its own (a FAT stick) refuses the change; that counts
    // only when the new file would show more than the old one did.
    if (fchmod(descriptor, mode) != 0 && (made.st_mode & ~mode & PERMISSION_BITS) != 0) {
        return errno_code();
    }
#endif
    return {};
}

bool is_read_only_file(const std::filesystem::path& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    if ((status.st_mode & S_IWUSR) == 0) {
        return true;
    }
    const auto refused = [](const std::filesystem::path& each, int mode) {
        return access(each.c_str(), mode) != 0 &&
               (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return refused(path, W_OK) || refused(folder, W_OK | X_OK);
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

#ifdef _WIN32
namespace {

bool is_sharing_failure(DWORD reason) {
    return reason == ERROR_SHARING_VIOLATION || reason == ERROR_LOCK_VIOLATION;
}

// Windows refuses to replace a file that another program holds open with "access denied",
// the same answer as for a file the teacher may not change. Asking for the right to delete
// it, with every kind of sharing offered, tells the two apart.
bool is_held_open_elsewhere(const std::filesystem::path& file) {
    const HANDLE handle =
        CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return is_sharing_failure(GetLastError());
}

}  // namespace
#endif

void replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error) {
#ifdef _WIN32
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD reason = GetLastError();
        const bool in_use = is_sharing_failure(reason) ||
                            (reason == ERROR_ACCESS_DENIED && is_held_open_elsewhere(to));
        error = in_use ? file_in_use_error()
                       : std::error_code(static_cast<int>(reason), std::system_category());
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

bool last_failure_was_file_in_use() {
#ifdef _WIN32
    // The C runtime keeps the system's own reason beside errno.
    return is_sharing_failure(_doserrno);
#else
    return false;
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

}  // namespace zensomat
