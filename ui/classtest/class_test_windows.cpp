#include "ui/classtest/class_test_windows.hpp"

#include <QWidget>

#include <algorithm>
#include <system_error>

#include "classtest/class_test_file.hpp"
#include "classtest/key_presets.hpp"
#include "classtest/weak_test_rules.hpp"
#include "common/errors.hpp"
#include "common/time_stamp.hpp"
#include "ui/classtest/class_test_window.hpp"
#include "ui/desktop/desktop_services.hpp"

namespace zensomat {

namespace {

namespace fs = std::filesystem;

// One spelling per file: absolute, with links and "." and ".." resolved as far as the path
// exists.
fs::path canonical_path(const fs::path& file) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(file, error), error);
    return error ? fs::absolute(file).lexically_normal() : canonical;
}

}  // namespace

ClassTestWindows::ClassTestWindows(Settings& settings, DesktopServices& desktop, QWidget* owner)
    : QObject(owner), settings_(settings), desktop_(desktop), owner_(owner) {}

ClassTestWindows::~ClassTestWindows() {
    for (const QPointer<ClassTestWindow>& window : windows_) {
        delete window.data();
    }
}

ClassTestWindow* ClassTestWindows::window_for(const fs::path& file) const {
    const fs::path wanted = canonical_path(file);
    for (ClassTestWindow* window : windows()) {
        if (window->file() && canonical_path(*window->file()) == wanted) {
            return window;
        }
    }
    return nullptr;
}

std::vector<ClassTestWindow*> ClassTestWindows::windows() const {
    std::vector<ClassTestWindow*> open;
    for (const QPointer<ClassTestWindow>& window : windows_) {
        if (window) {
            open.push_back(window.data());
        }
    }
    return open;
}

ClassTestWindow* ClassTestWindows::open_file(const fs::path& file) {
    if (ClassTestWindow* open = window_for(file)) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return open;
    }
    ClassTest test;
    try {
        test = read_class_test(file);
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
        return nullptr;
    }
    ClassTestWindow* window = add(new ClassTestWindow(settings_, desktop_, std::move(test),
                                                      canonical_path(file), owner_.data()));
    if (window->document().read_only()) {
        desktop_.information("Nur zum Ansehen", window->document().read_only_notice());
    }
    return window;
}

ClassTestWindow* ClassTestWindows::open_new() {
    ClassTest test = new_class_test(TestKind::Points, date_of(now()),
                                    default_test_key(TestKind::Points),
                                    default_weak_test_rule(settings_));
    return add(new ClassTestWindow(settings_, desktop_, std::move(test), std::nullopt,
                                   owner_.data()));
}

ClassTestWindow* ClassTestWindows::add(ClassTestWindow* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    std::erase_if(windows_, [](const QPointer<ClassTestWindow>& each) { return each.isNull(); });
    windows_.emplace_back(window);
    connect(window, &ClassTestWindow::new_test_requested, this, [this] { open_new(); });
    connect(window, &ClassTestWindow::open_requested, this,
            [this](const fs::path& file) { open_file(file); });
    // The registry deletes its windows before it goes, so it is there whenever they ask.
    window->set_open_elsewhere([this, window](const fs::path& file) {
        const ClassTestWindow* open = window_for(file);
        return open != nullptr && open != window;
    });
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

bool ClassTestWindows::close_all() {
    bool all_closed = true;
    for (ClassTestWindow* window : windows()) {
        all_closed = window->close() && all_closed;
    }
    return all_closed;
}

}  // namespace zensomat
