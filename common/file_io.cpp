#include "common/file_io.hpp"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include "common/errors.hpp"
#include "common/platform.hpp"

namespace zensomat {

namespace {

// Files whose writes a test makes fail: each target with the number of writes to it that
// still go through. Keyed by the target, so that writes to other files, on other threads
// or in other chunk sizes never shift which write fails.
struct WriteFailures {
    std::mutex mutex;
    std::vector<std::pair<std::filesystem::path, int>> targets;
};

WriteFailures& write_failures() {
    static WriteFailures failures;
    return failures;
}

bool injected_failure_due(const std::filesystem::path& target) {
    WriteFailures& failures = write_failures();
    const std::lock_guard lock(failures.mutex);
    if (failures.targets.empty()) {
        return false;
    }
    const std::filesystem::path normal = target.lexically_normal();
    for (auto it = failures.targets.begin(); it != failures.targets.end(); ++it) {
        if (it->first == normal && it->second-- == 0) {
            failures.targets.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

namespace test_hooks {

void fail_write_to(const std::filesystem::path& target, int nth) {
    WriteFailures& failures = write_failures();
    const std::lock_guard lock(failures.mutex);
    failures.targets.emplace_back(target.lexically_normal(), nth - 1);
}

void clear_write_failures() {
    WriteFailures& failures = write_failures();
    const std::lock_guard lock(failures.mutex);
    failures.targets.clear();
}

}  // namespace test_hooks

std::string read_whole_file(const std::filesystem::path& path, std::size_t limit) {
    const FileForReading opened = open_regular_file(path);
    if (!opened.regular) {
        throw Error("Die Datei " + quoted_path(path) +
                    " ist keine gewöhnliche Datei und wird deshalb nicht gelesen.");
    }
    if (!opened.file) {
        throw file_error(path, "kann nicht gelesen werden", opened.error);
    }
    // One byte more than allowed tells a file that is too large.
    const std::size_t most = limit + 1;
    std::string content;
    // One allocation of the expected size; a file that grows meanwhile is read on.
    content.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(opened.size, most)));
    content.resize(std::fread(content.data(), 1, content.size(), opened.file));
    char piece[65536];
    std::size_t got = 0;
    while (content.size() < most &&
           (got = std::fread(piece, 1, std::min(sizeof piece, most - content.size()),
                             opened.file)) > 0) {
        content.append(piece, got);
    }
    const bool failed = std::ferror(opened.file) != 0;
    const std::error_code reason = last_system_error();
    std::fclose(opened.file);
    if (failed) {
        throw file_error(path, "kann nicht gelesen werden", reason);
    }
    if (content.size() > limit) {
        throw Error("Die Datei " + quoted_path(path) +
                    " ist zu groß und wird deshalb nicht gelesen.");
    }
    return content;
}

void write_all(std::FILE* file, std::string_view bytes, const std::filesystem::path& path) {
    if (injected_failure_due(path)) {
        // As on a full disk: part of the bytes get out before the write fails.
        std::fwrite(bytes.data(), 1, bytes.size() / 2, file);
        throw file_error(path, "kann nicht geschrieben werden",
                         std::make_error_code(std::errc::no_space_on_device));
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        throw file_error(path, "kann nicht geschrieben werden", last_system_error());
    }
}

void close_checked(std::FILE* file, const std::filesystem::path& path) {
    errno = 0;
    if (std::fclose(file) != 0) {
        throw file_error(path, "kann nicht geschrieben werden", last_system_error());
    }
}

void sync_and_close(std::FILE* file, const std::filesystem::path& path) {
    errno = 0;
    if (!flush_to_disk(file)) {
        const std::error_code reason = last_system_error();
        std::fclose(file);
        throw file_error(path, "kann nicht geschrieben werden", reason);
    }
    close_checked(file, path);
}

void append_to_file(const std::filesystem::path& path, std::string_view bytes,
                    NewFileAccess access) {
    std::FILE* file = open_file(path, "ab", access);
    if (!file) {
        throw file_error(path, "kann nicht geöffnet werden", last_system_error());
    }
    try {
        write_all(file, bytes, path);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    sync_and_close(file, path);
}

void create_folders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw folder_error(folder, "kann nicht angelegt werden", error);
    }
    // create_directories reports success for an existing regular file on some systems.
    if (!std::filesystem::is_directory(folder, error)) {
        throw folder_error(folder, "kann nicht angelegt werden",
                           error ? error : std::make_error_code(std::errc::not_a_directory));
    }
}

bool path_exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

void delete_file(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (!error && std::filesystem::is_directory(status)) {
        error = std::make_error_code(std::errc::is_a_directory);
    } else if (!error && !std::filesystem::remove(path, error) && !error) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (error) {
        throw Error(quoted_path(path) + ": " + error.message());
    }
}

}  // namespace zensomat
