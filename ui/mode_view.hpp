#pragma once

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

#include "ui/result_actions.hpp"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace zensomat {

class DesktopServices;
class ResultPanel;
class Settings;

// What both mode views share: the frame with its four rows (inputs, buttons with the
// "📋 Übersicht" menu, info line, result panel), the marking of a stale result and the
// menu's file actions. Each view adds its own fields, calculation and distribution.
class ModeView : public QFrame {
    Q_OBJECT

public:
    void _set_calc_status(bool done);
    void _mark_dirty();
    void _animate_note(int grundnote);

    virtual void _berechnen() = 0;
    virtual void _zeige_spiegel() = 0;
    virtual void _reset_spiegel() = 0;

    // The menu actions, each on this view's own result log where it uses one.
    ResultActions actions;

    QWidget* root;
    QLabel* lbl_info = nullptr;
    QLabel* lbl_note = nullptr;
    QLabel* lbl_calc_status = nullptr;
    ResultPanel* result_panel = nullptr;

protected:
    ModeView(QWidget* parent, const Settings& settings, DesktopServices& desktop, ResultLog log);

    // Row 0: the label frame of the inputs; fields go into the returned grid.
    QGridLayout* add_input_frame(const QString& title);
    // Row 1: the key button, "Note berechnen" and the overview menu in this view's order.
    void add_button_row(const QString& key_button_text, const char* key_button_name);
    // Row 2 and row 3.
    void add_info_line(const QString& text);
    // With room for the largest animation step of every text the grade label can show.
    void add_result_panel(const std::vector<QString>& grade_texts);

    // Runs one calculation; any failure on the way ends it with the error box "Fehler"
    // and the failure's description, and what was done before the failure stays done.
    void run_calculation(const std::function<void()>& steps);
    // The last steps of every calculation, once the row is logged: the animation (a
    // failure there changes nothing of the grade) and "Note berechnet".
    void finish_calculation(int grundnote);

    // Key release, paste and loss of focus in `field` mark the result stale; Return in
    // the calculation field calculates.
    void watch_for_changes(QLineEdit* field);
    void calculate_on_return(QLineEdit* field);

    // "Prozente ändern" or "Notengrenzen".
    virtual void open_key_dialog() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    const Settings& settings;
    DesktopServices& desktop;

private:
    void fill_menu(QMenu* menu);

    QGridLayout* rows_;
    ResultLog log_;
    // The release of the Return key that started a calculation is not a change of input.
    QObject* swallow_return_release_in_ = nullptr;
};

}  // namespace zensomat
