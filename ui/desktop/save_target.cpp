#include "ui/desktop/save_target.hpp"

#include <system_error>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/unicode.hpp"
#include "ui/desktop/desktop_services.hpp"

namespace zensomat {

std::filesystem::path with_extension(const std::filesystem::path& chosen,
                                     std::string_view extension) {
    if (to_lower(path_to_utf8(chosen.extension())) == to_lower(extension)) {
        return chosen;
    }
    std::filesystem::path target = chosen;
    target += std::string(extension);
    return target;
}

bool may_write_target(DesktopServices& desktop, const std::string& title,
                      const std::filesystem::path& chosen, const std::filesystem::path& target) {
    std::error_code error;
    if (target == chosen || !std::filesystem::exists(target, error)) {
        return true;
    }
    return desktop.ask_yes_no(title,
                              "Die Datei " + quoted_path(target) + " gibt es schon. Ersetzen?");
}

}  // namespace zensomat
