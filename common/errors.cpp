#include "common/errors.hpp"

#include <cerrno>

#include "common/platform.hpp"
#include "common/unicode.hpp"

namespace zensomat {

std::string shown_text(std::string_view text) { return shorten_middle(text, MESSAGE_TEXT_LIMIT); }

std::string shown_path(const std::filesystem::path& path) { return shown_text(path_to_utf8(path)); }

std::string quoted_text(std::string_view text) { return "„" + shown_text(text) + "“"; }

std::string quoted_path(const std::filesystem::path& path) { return quoted_text(path_to_utf8(path)); }

Error file_error(const std::filesystem::path& path, const std::string& problem,
                 const std::error_code& reason) {
    return Error("Die Datei " + quoted_path(path) + " " + problem + ": " + reason.message());
}

Error folder_error(const std::filesystem::path& path, const std::string& problem,
                   const std::error_code& reason) {
    return Error("Der Ordner " + quoted_path(path) + " " + problem + ": " + reason.message());
}

namespace {

class FileInUseCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file in use"; }
    std::string message(int) const override {
        return "sie ist in einem anderen Programm geöffnet. Bitte die Datei dort schließen und "
               "dann noch einmal versuchen.";
    }
};

}  // namespace

std::error_code file_in_use_error() {
    static const FileInUseCategory category;
    return {1, category};
}

std::error_code last_system_error() {
    const int saved = errno;
    if (saved == EACCES && last_failure_was_file_in_use()) {
        return file_in_use_error();
    }
    return {saved != 0 ? saved : EIO, std::generic_category()};
}

}  // namespace zensomat
