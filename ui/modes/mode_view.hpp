#pragma once

#include <QFrame>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/log_repair.hpp"
#include "ui/modes/overview_menu_actions.hpp"

class QGridLayout;
class QLineEdit;
class QLabel;
class QMenu;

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
    // Grades what the fields hold, shows the grade and logs the row.
    virtual void calculate() = 0;
    virtual void show_distribution() = 0;
    virtual void reset_distribution() = 0;
    // "Prozente ändern" or "Notengrenzen".
    virtual void open_key_dialog() = 0;

    void set_calculated(bool done);
    void mark_stale();
    void animate_grade(int base_grade);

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

    void show_info(const std::string& text);
    void show_grade(const std::string& text);

    // Runs one calculation; any failure on the way ends it with the error box "Fehler"
    // and the failure's description, and what was done before the failure stays done.
    void run_calculation(const std::function<void()>& steps);
    // The last steps of every calculation, once the row is logged: the animation (a
    // failure there changes nothing of the grade), word of a torn row that the log set
    // aside on the way, and "Note berechnet".
    void finish_calculation(std::string_view grade, const std::optional<TornRow>& torn);

    // Key release, paste and loss of focus in `field` mark the result stale; Return in
    // the calculation field calculates.
    void watch_for_changes(QLineEdit* field);
    void calculate_on_return(QLineEdit* field);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The content area of the main window. The windows and dialogs of a view belong to
    // it, so that changing the mode closes them together with the view.
    QWidget* window_parent() const { return window_parent_; }
    const Settings& settings() const { return settings_; }
    DesktopServices& desktop() const { return desktop_; }

private:
    void fill_menu(QMenu* menu);

    OverviewMenuActions actions_;
    QWidget* window_parent_;
    const Settings& settings_;
    DesktopServices& desktop_;
    ResultLog log_;
    QGridLayout* rows_;
    QLabel* info_label_ = nullptr;
    ResultPanel* result_panel_ = nullptr;
    // The release of the Return key that started a calculation is not a change of input.
    QObject* swallow_return_release_in_ = nullptr;
};

}  // namespace zensomat
