#include "ui/desktop/torn_row_notice.hpp"

#include <string>

#include "storage/log_repair.hpp"
#include "ui/desktop/desktop_services.hpp"

namespace zensomat {

void tell_about_torn_row(DesktopServices& desktop, const TornRow& torn) {
    desktop.information(std::string(TORN_ROW_TITLE), torn_row_notice(torn));
}

}  // namespace zensomat
