#include "common/atomic_file.hpp"

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"

namespace zensomat {

namespace {

constexpr std::size_t SUFFIX_DIGITS = 12;
constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

std::string random_suffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string suffix;
    std::uint64_t value = generator();
    for (std::size_t i = 0; i < SUFFIX_DIGITS; ++i) {
        suffix += HEX_DIGITS[value & 0xF];
        value >>= 4;
    }
    return suffix;
}

bool is_temporary_of(std::string_view name, std::string_view stem) {
    if (name.size() != stem.size() + SUFFIX_DIGITS || !name.starts_with(stem)) {
        return false;
    }
    name.remove_prefix(stem.size());
    return name.find_first_not_of(HEX_DIGITS) == std::string_view::npos;
}

// Clearing up is a courtesy: whatever fails here is left for the next write.
void remove_leftovers(const std::filesystem::path& folder, std::string_view stem,
                      const std::filesystem::path& own) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        if (path != own && is_temporary_of(path_to_utf8(path.filename()), stem)) {
            remove_unclaimed(path);
        }
    }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, NewFileAccess access)
    : target_(std::move(target)) {
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string stem = "." + path_to_utf8(target_.filename()) + ".tmp-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / path_from_utf8(stem + random_suffix());
        // "x": never reuse a file that happens to exist already.
        std::FILE* file = open_file(candidate, "wbx", access);
        if (!file) {
            if (errno != EEXIST) {
                throw file_error(target_, "kann nicht geschrieben werden", last_system_error());
            }
            continue;
        }
        if (!claim_.take(file, candidate)) {
            std::fclose(file);  // another writer is clearing it away as a leftover
            continue;
        }
        // Before the first byte, so that no one reads in the temporary file what the
        // target keeps from them.
        if (const std::error_code error = keep_access_of(target_, file)) {
            std::fclose(file);
            std::error_code ignored;
            std::filesystem::remove(candidate, ignored);
            throw file_error(target_, "kann nicht geschrieben werden", error);
        }
        temporary_ = candidate;
        file_ = file;
        remove_leftovers(folder, stem, temporary_);
        return;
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
    claim_.release();
}

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           NewFileAccess access) {
    AtomicFile file(target, access);
    file.write(bytes);
    file.commit();
}

}  // namespace zensomat
