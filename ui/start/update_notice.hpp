#pragma once

#include <QDialog>

#include <string>

#include "update/update_check.hpp"

namespace zensomat {

class DesktopServices;

// "🆕 Update verfügbar": the offered version, its note and three buttons.
class UpdateNotice : public QDialog {
    Q_OBJECT

public:
    UpdateNotice(QWidget* main_window, DesktopServices& desktop, const UpdateData& offer);

    // Closes the notice and, for an http or https address only, opens it in the browser:
    // the address comes from the network and must not start a local handler.
    void open_download();

private:
    DesktopServices& desktop_;
    std::string url_;
};

}  // namespace zensomat
