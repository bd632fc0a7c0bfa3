#pragma once

class QMainWindow;

namespace zensomat {

class DesktopServices;
class Settings;

// Shows the main window, builds its MainView and schedules the update check 3000 ms later.
void start_app(QMainWindow* root, Settings& settings, DesktopServices& desktop);

// The whole program: folders and settings, the hidden main window with its icon, the
// splash window, and the event loop until the main window is closed.
int run_program(int argc, char** argv);

}  // namespace zensomat
