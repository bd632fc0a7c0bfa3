#pragma once

#include <QStringList>

#include <filesystem>
#include <vector>

class QMainWindow;

namespace zensomat {

class DesktopServices;
class MainView;
class Settings;

// Shows the main window, builds its MainView and schedules the update check 3000 ms later.
MainView* start_app(QMainWindow* root, Settings& settings, DesktopServices& desktop);

// The files named on the command line: every argument the toolkit left, as a path.
std::vector<std::filesystem::path> files_from_command_line(const QStringList& arguments);

// The whole program: folders and settings, the hidden main window with its icon, the
// splash window, and the event loop until the main window is closed. Files named on the
// command line open as class tests once the main window stands; when a program already
// runs for this user, they open there instead and this one ends at once.
int run_program(int argc, char** argv);

}  // namespace zensomat
