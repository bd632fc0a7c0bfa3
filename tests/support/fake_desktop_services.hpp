#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/errors.hpp"
#include "ui/desktop/desktop_services.hpp"

namespace zensomat::test {

// Records every desktop effect and answers from scripted queues, so no test ever waits
// for a person. Unscripted questions answer "no"; an unscripted folder or file chooser
// cancels, and so does an unscripted text question. A print dialog is recorded with its paint function, which a test can run on a
// printer of its own (a PDF file).
class FakeDesktopServices : public DesktopServices {
public:
    struct Box {
        std::string kind;  // "information", "warning", "error", "question", "yes_no", "text"
        std::string title;
        std::string text;

        bool operator==(const Box&) const = default;
        // So that a failing comparison shows the texts, not bytes.
        friend void PrintTo(const Box& box, std::ostream* out) {
            *out << "{" << box.kind << ", " << box.title << ", " << box.text << "}";
        }
    };

    std::vector<Box> boxes;
    std::vector<std::filesystem::path> opened_files;
    std::vector<std::string> opened_urls;
    std::vector<std::string> folder_chooser_titles;
    std::vector<std::string> file_chooser_titles;  // both kinds of file chooser
    std::vector<DefaultAnswer> question_defaults;  // the answer Return would give, per question
    struct SaveChooser {
        std::string title;
        std::filesystem::path suggested_path;
        std::string filter;
    };
    std::vector<SaveChooser> save_choosers;
    struct PrintJob {
        std::string title;
        std::function<void(QPrinter&)> paint;
    };
    std::vector<PrintJob> print_jobs;

    std::deque<bool> answers;                         // for both kinds of question
    std::deque<std::optional<std::string>> folders;  // for the folder chooser
    std::deque<std::optional<std::filesystem::path>> files;  // for both file choosers
    std::deque<std::optional<std::string>> texts;            // for ask_text
    std::optional<std::string> open_file_failure;     // makes open_file throw this text
    // Runs while a message box is up, for what a real one does to the window behind it
    // (it takes the keyboard focus).
    std::function<void()> while_box_shows;

    void information(const std::string& title, const std::string& text) override {
        boxes.push_back({"information", title, text});
        box_shows();
    }
    void warning(const std::string& title, const std::string& text) override {
        boxes.push_back({"warning", title, text});
        box_shows();
    }
    void error(const std::string& title, const std::string& text) override {
        boxes.push_back({"error", title, text});
        box_shows();
    }
    bool ask_standard_question(const std::string& title, const std::string& text,
                               DefaultAnswer default_answer = DefaultAnswer::No) override {
        boxes.push_back({"question", title, text});
        box_shows();
        question_defaults.push_back(default_answer);
        return next_answer();
    }
    bool ask_yes_no(const std::string& title, const std::string& text,
                    DefaultAnswer default_answer = DefaultAnswer::No) override {
        boxes.push_back({"yes_no", title, text});
        box_shows();
        question_defaults.push_back(default_answer);
        return next_answer();
    }
    std::optional<std::string> choose_folder(const std::string& title) override {
        folder_chooser_titles.push_back(title);
        if (folders.empty()) {
            return std::nullopt;
        }
        auto folder = folders.front();
        folders.pop_front();
        return folder;
    }
    std::optional<std::filesystem::path> choose_open_file(const std::string& title,
                                                          const std::string&,
                                                          const std::filesystem::path&) override {
        file_chooser_titles.push_back(title);
        return next_of(files);
    }
    std::optional<std::filesystem::path> choose_save_file(
        const std::string& title, const std::filesystem::path& suggested_path,
        const std::string& filter) override {
        file_chooser_titles.push_back(title);
        save_choosers.push_back({title, suggested_path, filter});
        return next_of(files);
    }
    std::optional<std::string> ask_text(const std::string& title, const std::string& label,
                                        const std::string&) override {
        boxes.push_back({"text", title, label});
        return next_of(texts);
    }
    void print_with_preview(const std::string& title,
                            const std::function<void(QPrinter&)>& paint) override {
        print_jobs.push_back({title, paint});
    }
    void open_file(const std::filesystem::path& path) override {
        if (open_file_failure) {
            throw Error(*open_file_failure);
        }
        opened_files.push_back(path);
    }
    void open_url(const std::string& url) override { opened_urls.push_back(url); }

private:
    void box_shows() {
        if (while_box_shows) {
            while_box_shows();
        }
    }
    template <typename T>
    static std::optional<T> next_of(std::deque<std::optional<T>>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        auto next = queue.front();
        queue.pop_front();
        return next;
    }

    bool next_answer() {
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace zensomat::test
