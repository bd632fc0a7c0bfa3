#pragma once

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <vector>

class QWidget;

namespace zensomat {

class ClassTestWindow;
class DesktopServices;
class Settings;

// The open class test windows: one per file, so that a test is never edited in two places.
// The main window's button, the command line and a second start of the program open files
// through here.
class ClassTestWindows : public QObject {
    Q_OBJECT

public:
    // Windows open with `owner` as their parent, so that they close with it; they are
    // windows of their own all the same. The registry itself belongs to `owner` too.
    ClassTestWindows(Settings& settings, DesktopServices& desktop, QWidget* owner = nullptr);
    // Closes what is still open; each window writes what is pending.
    ~ClassTestWindows() override;

    // Raises the window that has `file` open, or opens the file in a new window. A file that
    // cannot be read, is damaged, foreign or of a newer format is refused with a box naming
    // it and the reason; nothing then is written, and nullptr comes back. A file that is
    // read-only or open in another program opens for looking only, which a box says.
    ClassTestWindow* open_file(const std::filesystem::path& file);
    // A new, empty points test with the first key preset and the default rule of the
    // settings, dated today.
    ClassTestWindow* open_new();

    // The window that has `file` open (the same file by another path counts), or nullptr.
    ClassTestWindow* window_for(const std::filesystem::path& file) const;
    std::vector<ClassTestWindow*> windows() const;

    // Closes every window, as at the end of the program; false when one stays open because
    // its changes could not be written and the teacher chose to keep it.
    bool close_all();

private:
    ClassTestWindow* add(ClassTestWindow* window);

    Settings& settings_;
    DesktopServices& desktop_;
    QPointer<QWidget> owner_;
    std::vector<QPointer<ClassTestWindow>> windows_;
};

}  // namespace zensomat
