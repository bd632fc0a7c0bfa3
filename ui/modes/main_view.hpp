#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QFrame;
class QMainWindow;
class QWidget;

namespace zensomat {

class ClassTestWindows;
class DesktopServices;
class ModeView;
class Settings;

// The main window's content: title, settings menu, logo header with the two mode
// buttons and the class test button, and the content area that holds the start text or
// one mode view. The class test windows belong to the main window and close with it.
class MainView : public QObject {
    Q_OBJECT

public:
    enum class Mode { Start, Points, Dictation };

    MainView(QMainWindow* main_window, Settings& settings, DesktopServices& desktop);

    // Clears the content area, the windows the current view opened included, and shows a
    // new view of `mode` in it: every switch starts with empty fields.
    void switch_mode(Mode mode);
    // The mode view on show; nullptr while the start text is.
    ModeView* current_view() const;
    ClassTestWindows& class_tests() const { return *class_tests_; }

protected:
    // Closing the main window closes the class test windows first; one whose changes
    // could not be written and that the teacher keeps open keeps the program running.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_menu();
    void build_header(QWidget* outer);
    void clear_content();
    void show_start_text();

    QMainWindow* main_window_;
    QFrame* content_ = nullptr;
    QPointer<ModeView> view_;
    ClassTestWindows* class_tests_;
    Settings& settings_;
    DesktopServices& desktop_;
};

}  // namespace zensomat
