#pragma once

#include <QObject>
#include <QPointer>

#include <string>

class QFrame;
class QMainWindow;
class QWidget;

namespace zensomat {

class DesktopServices;
class Settings;

// The main window's content: title, settings menu, logo header with the two mode
// buttons, and the content area that holds the start text or one mode view.
class MainView : public QObject {
    Q_OBJECT

public:
    MainView(QMainWindow* root, Settings& settings, DesktopServices& desktop);

    // Destroys everything in the content area, the windows the current view opened included.
    void _clear_content();
    void _show_start();
    // "punkte" builds a new points view, "diktat" a new dictation view, anything else
    // shows the start text; always after clearing the content area.
    void wechsel_modus(const std::string& modus);

    QMainWindow* root;
    QFrame* content = nullptr;
    QPointer<QWidget> view;

private:
    void build_menu();
    void build_header(QWidget* outer);

    Settings& settings_;
    DesktopServices& desktop_;
};

}  // namespace zensomat
