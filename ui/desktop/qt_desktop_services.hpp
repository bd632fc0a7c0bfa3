#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/desktop/desktop_services.hpp"

namespace zensomat {

// The real desktop: Qt message boxes over the window the teacher works in (the modal
// dialog that is open at that moment, a class test window, or the main window), the
// program's own yes/no dialog, Qt's file and folder choosers and its text question, and
// the system's viewer and browser.
class QtDesktopServices : public DesktopServices {
public:
    explicit QtDesktopServices(QWidget* main_window) : main_window_(main_window) {}

    void information(const std::string& title, const std::string& text) override;
    void warning(const std::string& title, const std::string& text) override;
    void error(const std::string& title, const std::string& text) override;
    bool ask_standard_question(const std::string& title, const std::string& text,
                               DefaultAnswer default_answer = DefaultAnswer::No) override;
    bool ask_yes_no(const std::string& title, const std::string& text,
                    DefaultAnswer default_answer = DefaultAnswer::No) override;
    std::optional<std::string> choose_folder(const std::string& title) override;
    std::optional<std::filesystem::path> choose_open_file(
        const std::string& title, const std::string& filter,
        const std::filesystem::path& folder) override;
    std::optional<std::filesystem::path> choose_save_file(
        const std::string& title, const std::filesystem::path& suggested,
        const std::string& filter) override;
    std::optional<std::string> ask_text(const std::string& title, const std::string& label,
                                        const std::string& preset) override;
    void print_with_preview(const std::string& title,
                            const std::function<void(QPrinter&)>& paint) override;
    void open_file(const std::filesystem::path& path) override;
    void open_url(const std::string& url) override;

private:
    QWidget* box_parent() const;

    QPointer<QWidget> main_window_;
};

}  // namespace zensomat
