#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QPrinter;

namespace zensomat {

// The answer that Return gives in a yes/no question: the focused default button. Every
// question of the program asks before deleting the teacher's files, so a stray Return
// must keep them.
enum class DefaultAnswer { No, Yes };

// Every effect on the desktop that a test must be able to answer and record: message
// boxes, questions, the file and folder choosers, the print dialog, and handing files and
// addresses to the system. The program uses the Qt implementation (QtDesktopServices);
// tests use a recorder, which is why this interface names no Qt type but the printer that
// a print job paints on.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    virtual void information(const std::string& title, const std::string& text) = 0;
    virtual void warning(const std::string& title, const std::string& text) = 0;
    virtual void error(const std::string& title, const std::string& text) = 0;

    // The platform's standard yes/no message box with a question icon.
    virtual bool ask_standard_question(const std::string& title, const std::string& text,
                                       DefaultAnswer default_answer = DefaultAnswer::No) = 0;
    // The program's own yes/no dialog; closing it counts as no.
    virtual bool ask_yes_no(const std::string& title, const std::string& text,
                            DefaultAnswer default_answer = DefaultAnswer::No) = 0;

    // The folder the teacher picked, or nothing when the chooser was cancelled.
    virtual std::optional<std::string> choose_folder(const std::string& title) = 0;
    // A file to read, starting in `folder`; `filter` as Qt's file dialogs take it
    // ("Klassenarbeiten (*.zkl);;Alle Dateien (*)"). Nothing when cancelled.
    virtual std::optional<std::filesystem::path> choose_open_file(
        const std::string& title, const std::string& filter,
        const std::filesystem::path& folder) = 0;
    // A file to write, proposing `suggested`; the chooser asks before replacing a file.
    // Nothing when cancelled.
    virtual std::optional<std::filesystem::path> choose_save_file(
        const std::string& title, const std::filesystem::path& suggested,
        const std::string& filter) = 0;
    // A line of text the teacher types, `preset` filled in; nothing when cancelled.
    virtual std::optional<std::string> ask_text(const std::string& title, const std::string& label,
                                                const std::string& preset) = 0;

    // The system's print dialog with a preview of what `paint` draws; `paint` is called for
    // the preview and again for the printer the teacher prints to. Returns when the dialog
    // is closed.
    virtual void print_with_preview(const std::string& title,
                                    const std::function<void(QPrinter&)>& paint) = 0;

    // Hands a file to the system's viewer (shell action on Windows, open on macOS,
    // xdg-open elsewhere) and returns without waiting for it. Throws Error when no
    // viewer can be started.
    virtual void open_file(const std::filesystem::path& path) = 0;
    // Opens an address in the default browser or mail program; the outcome is not looked at.
    virtual void open_url(const std::string& url) = 0;
};

}  // namespace zensomat
