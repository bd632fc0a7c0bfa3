#include "ui/start/app.hpp"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>

#include <cstdio>
#include <future>
#include <utility>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "storage/settings.hpp"
#include "ui/classtest/class_test_windows.hpp"
#include "ui/desktop/qt_desktop_services.hpp"
#include "ui/modes/main_view.hpp"
#include "ui/start/bundled_fonts.hpp"
#include "ui/start/instance_server.hpp"
#include "ui/start/splash_window.hpp"
#include "ui/start/translations.hpp"
#include "ui/start/update_check_runner.hpp"
#include "ui/widgets/logo.hpp"
#include "ui/widgets/one_shot_timer.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "zensomat/build_settings.hpp"

namespace zensomat {

namespace {
constexpr int UPDATE_CHECK_DELAY_MS = 3000;
}  // namespace

MainView* start_app(QMainWindow* root, Settings& settings, DesktopServices& desktop) {
    // Built before it is shown, so that the window never appears without its content.
    auto* view = new MainView(root, settings, desktop);
    root->show();
    schedule_once(UPDATE_CHECK_DELAY_MS, root,
                  [root, &desktop] { start_update_check(root, desktop); });
    return view;
}

std::vector<std::filesystem::path> files_from_command_line(const QStringList& arguments) {
    std::vector<std::filesystem::path> files;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        files.push_back(path_from_utf8(utf8(arguments[index])));
    }
    return files;
}

int run_program(int argc, char** argv) {
    // Settings first, before any window: a config.ini that cannot be created stops here.
    // On the first day it is created and synced to the disk, which is mostly waiting, so
    // it runs while the toolkit starts.
    std::future<Settings> loading = std::async(std::launch::async, [] {
        data_dir();
        create_config_dir();
        return Settings::load();
    });

    QApplication app(argc, argv);
    // They live as long as the program and are handed to whatever needs them.
    Settings settings;
    try {
        settings = loading.get();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zensomat kann nicht starten: %s\n", error.what());
        return 1;
    }
    const FileList files = files_from_command_line(QCoreApplication::arguments());
    // Files handed over by later starts wait for the main window like those of our own
    // command line.
    MainView* main_view = nullptr;
    FileList waiting = files;
    const auto open_class_tests = [&main_view](const FileList& tests) {
        for (const auto& test : tests) {
            main_view->class_tests().open_file(test);
        }
    };
    // Serving comes first: of two programs started at the same moment, the one that gets
    // to serve takes the files of the other.
    const std::filesystem::path socket = instance_socket_path();
    InstanceServer instance(
        [&](const FileList& handed) {
            if (main_view) {
                open_class_tests(handed);
            } else {
                waiting.insert(waiting.end(), handed.begin(), handed.end());
            }
        },
        nullptr, socket);
    // A double click on a class test while the program runs: the running program opens
    // it, so that no test is ever edited in two programs at once.
    if (!files.empty() && !instance.listening() && hand_over_to_running_program(files, socket)) {
        return 0;
    }
    install_german_translations();
    // Desktops match the windows to the menu entry by this name (on Wayland it is the
    // window's application id).
    QGuiApplication::setDesktopFileName(QString::fromUtf8(build_settings::APP_ID));
    try {
        create_config_dir();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zensomat kann nicht starten: %s\n", error.what());
        return 1;
    }

    // The program's font, palette and styles come before its first window: widgets that
    // exist when the font changes keep their texts at the toolkit's size, and no window
    // may ever show the desktop's colours.
    apply_style();
    QMainWindow root;
    root.setObjectName(QStringLiteral("main_window"));
    root.hide();
    QtDesktopServices desktop(&root);

    show_splash(&root, [&] {
        // While the splash is on screen: names in scripts that the system has no face for
        // (a plain Windows) must find one in every window.
        add_bundled_fonts(bundled_fonts_dir());
        main_view = start_app(&root, settings, desktop);
        open_class_tests(std::exchange(waiting, {}));
    });
    // The icon travels to the window system with every window that carries it, a megabyte
    // at the logo's own size: handed over with the splash's first showing, it would hold the
    // splash back by most of a bare window's start. Given now, it reaches the splash on
    // screen and every window after it.
    try {
        QApplication::setWindowIcon(logo_icon());
    } catch (const std::exception&) {
        // No logo: the windows keep the toolkit's default icon.
    }
    return QApplication::exec();
}

}  // namespace zensomat
