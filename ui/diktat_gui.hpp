#pragma once

#include <array>
#include <string>
#include <string_view>

#include "grading/dictation.hpp"
#include "ui/mode_view.hpp"

class QComboBox;
class QLineEdit;

namespace zensomat {

// The dictation mode: name, topic, kind and error count give a grade by the error limits.
class DiktatGUI : public ModeView {
    Q_OBJECT

public:
    static constexpr std::array<std::string_view, 5> ARTEN = {
        "klassisches Diktat", "Umdrehdiktat", "Schleichdiktat", "Hördiktat", "anderes"};

    DiktatGUI(QWidget* parent, const Settings& settings, DesktopServices& desktop);

    std::string _format_info() const;
    void _open_grenzen();
    void _update_grenzen(const ErrorLimits& s);

    void _berechnen() override;
    void _zeige_spiegel() override;
    void _reset_spiegel() override;

    ErrorLimits grenzen;
    QLineEdit* e_name = nullptr;
    QLineEdit* e_thema = nullptr;
    QLineEdit* e_fehler = nullptr;
    QComboBox* cmb_art = nullptr;

protected:
    void open_key_dialog() override { _open_grenzen(); }

private:
    void _layout();
};

}  // namespace zensomat
