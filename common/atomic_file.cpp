#include "common/atomic_file.hpp"

#include <cerrno>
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

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string stem = "." + path_to_utf8(target_.filename()) + ".tmp-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / path_from_utf8(stem + random_suffix());
        // "x": never reuse a file that happens to exist already.
        if (std::FILE* file = open_file(candidate, "wbx")) {
            temporary_ = candidate;
            file_ = file;
            return;
        }
        if (errno != EEXIST) {
            throw file_error(target_, "kann nicht geschrieben werden", last_system_error());
        }
    }
    throw file_error(target_, "kann nicht geschrieben werden",
                     std::make_error_code(std::errc::file_exists));
}

AtomicFile::~AtomicFile() {
    if (file_) {
        std::fclose(file_);
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void AtomicFile::write(std::string_view bytes) { write_all(file_, bytes, target_); }

void AtomicFile::commit() {
    if (!file_) {
        throw file_error(target_, "kann nicht geschrieben werden",
                         std::make_error_code(std::errc::bad_file_descriptor));
    }
    std::FILE* file = file_;
    file_ = nullptr;
    sync_and_close(file, target_);

    std::error_code error;
    replace_file(temporary_, target_, error);
    if (error) {
        throw file_error(target_, "kann nicht ersetzt werden", error);
    }
    temporary_.clear();
}

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFile file(target);
    file.write(bytes);
    file.commit();
}

}  // namespace zensomat
