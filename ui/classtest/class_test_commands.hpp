#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zensomat {

class ClassTestDocument;
class DesktopServices;
class Settings;

// The commands of a class test window that reach beyond the table: files chosen, asked
// about and told of through the desktop services, and the result logs. Each acts on the
// document, through its one funnel for edits.
class ClassTestCommands {
public:
    ClassTestCommands(Settings& settings, DesktopServices& desktop, ClassTestDocument& document);

    // Whether another window has a file open: "Speichern unter …" never writes onto such a
    // file, as that window would go on writing its own test over it.
    void set_open_elsewhere(std::function<bool(const std::filesystem::path&)> open_elsewhere) {
        open_elsewhere_ = std::move(open_elsewhere);
    }
    // Called after a template was saved, so that the key's drop-down offers it.
    void set_templates_changed(std::function<void()> templates_changed) {
        templates_changed_ = std::move(templates_changed);
    }

    // A class test file chosen to be opened; nothing when the teacher cancels.
    std::optional<std::filesystem::path> choose_test_to_open();
    void save_as();
    void import_class_list();
    void take_names_from_test();
    void save_key_as_template();
    // "In Ergebnistabelle übernehmen".
    void transfer();
    // "Als Standard": the test's rule for weak tests becomes the program's default.
    void make_rule_default();

private:
    void add_names(const std::vector<std::string>& names, const std::string& what);

    Settings& settings_;
    DesktopServices& desktop_;
    ClassTestDocument& document_;
    std::function<bool(const std::filesystem::path&)> open_elsewhere_;
    std::function<void()> templates_changed_;
};

}  // namespace zensomat
