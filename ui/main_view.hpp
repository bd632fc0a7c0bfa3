#pragma once

#include <QObject>
#include <QPointer>

class QFrame;
class QMainWindow;
class QWidget;

namespace zensomat {

class DesktopServices;
class ModeView;
class Settings;

// The main window's content: title, settings menu, logo header with the two mode
// buttons, and the content area that holds the start text or one mode view.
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

private:
    void build_menu();
    void build_header(QWidget* outer);
    void clear_content();
    void show_start_text();

    QMainWindow* main_window_;
    QFrame* content_ = nullptr;
    QPointer<ModeView> view_;
    Settings& settings_;
    DesktopServices& desktop_;
};

}  // namespace zensomat
