#include "common/atomic_file.hpp"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"

namespace zensomat {

namespace {

std::string random_suffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string suffix;
    std::uint64_t value = generator();
    for (int i = 0; i < 12; ++i) {
        suffix += digits[value & 0xF];
        value >>= 4;
    }
    return suffix;
}

struct TemporaryFile {
    std::filesystem::path path;
    std::FILE* file = nullptr;

    ~TemporaryFile() {
        if (file) {
            std::fclose(file);
        }
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
};

void open_unique(TemporaryFile& temp, const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string stem = "." + path_to_utf8(target.filename()) + ".tmp-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / path_from_utf8(stem + random_suffix());
        // "x": never reuse a file that happens to exist already.
        if (std::FILE* file = open_file(candidate, "wbx")) {
            temp.path = candidate;
            temp.file = file;
            return;
        }
        if (errno != EEXIST) {
            throw file_error(target, "kann nicht geschrieben werden", last_system_error());
        }
    }
    throw file_error(target, "kann nicht geschrieben werden",
                     std::make_error_code(std::errc::file_exists));
}

}  // namespace

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    TemporaryFile temp;
    open_unique(temp, target);
    write_all(temp.file, bytes, target);
    if (!flush_to_disk(temp.file)) {
        throw file_error(target, "kann nicht geschrieben werden", last_system_error());
    }
    std::FILE* file = temp.file;
    temp.file = nullptr;
    close_checked(file, target);

    std::error_code error;
    replace_file(temp.path, target, error);
    if (error) {
        throw file_error(target, "kann nicht ersetzt werden", error);
    }
    temp.path.clear();
}

}  // namespace zensomat
