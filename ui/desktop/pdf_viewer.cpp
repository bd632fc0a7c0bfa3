#include "ui/desktop/pdf_viewer.hpp"

#include <exception>
#include <system_error>

#include "common/errors.hpp"
#include "ui/desktop/desktop_services.hpp"

namespace zensomat {

void open_pdf_in_viewer(DesktopServices& desktop, const std::filesystem::path& pdf) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(pdf, error);
    if (error) {
        absolute = pdf;
    }
    try {
        desktop.open_file(absolute);
    } catch (const std::exception& failure) {
        desktop.information("Fertig", "PDF erstellt: " + shown_path(absolute) +
                                          "\n\nKonnte nicht automatisch geöffnet werden:\n" +
                                          failure.what());
    }
}

}  // namespace zensomat
