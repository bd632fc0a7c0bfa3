#include "common/errors.hpp"

#include <cerrno>

#include "common/platform.hpp"

namespace zensomat {

namespace {
std::string quoted(const std::filesystem::path& path) {
    return "„" + path_to_utf8(path) + "“";
}
}  // namespace

Error file_error(const std::filesystem::path& path, const std::string& problem,
                 const std::error_code& reason) {
    return Error("Die Datei " + quoted(path) + " " + problem + ": " + reason.message());
}

Error folder_error(const std::filesystem::path& path, const std::string& problem,
                   const std::error_code& reason) {
    return Error("Der Ordner " + quoted(path) + " " + problem + ": " + reason.message());
}

std::error_code last_system_error() {
    const int saved = errno;
    return {saved != 0 ? saved : EIO, std::generic_category()};
}

}  // namespace zensomat
