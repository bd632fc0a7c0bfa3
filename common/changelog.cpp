#include "common/changelog.hpp"

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/unicode.hpp"

namespace zensomat {

namespace {

// Some hundred times what the program's own change log holds.
constexpr std::size_t MAX_CHANGELOG_SIZE = 1 << 20;

}  // namespace

std::string read_changelog(const std::filesystem::path& file) {
    const std::string bytes = read_whole_file(file, MAX_CHANGELOG_SIZE);
    if (!is_valid_utf8(bytes)) {
        throw Error("Die Datei " + quoted_path(file) + " ist nicht in UTF-8 gespeichert.");
    }
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            text += bytes[i];
        }
    }
    return text;
}

}  // namespace zensomat
