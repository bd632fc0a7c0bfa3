#include "ui/printouts/printout_menu.hpp"

#include <QAction>
#include <QMenu>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "classtest/printout_distribution_sheet.hpp"
#include "classtest/printout_key_table.hpp"
#include "classtest/printout_slips.hpp"
#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "storage/result_files.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/desktop/pdf_viewer.hpp"
#include "ui/desktop/save_target.hpp"
#include "ui/printouts/distribution_sheet_printout.hpp"
#include "ui/printouts/glyph_check.hpp"
#include "ui/printouts/key_table_printout.hpp"
#include "ui/printouts/printout_painter.hpp"
#include "ui/printouts/result_slips_printout.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

namespace {

struct MenuEntry {
    Printout printout;
    const char* object_name;  // "<what>_menu", "print_<what>_action", "save_<what>_action"
};
constexpr std::array<MenuEntry, 3> ENTRIES = {{{Printout::KeyTable, "key_table"},
                                               {Printout::DistributionSheet, "distribution_sheet"},
                                               {Printout::Slips, "slips"}}};

QString object_name(const char* prefix, const char* what, const char* suffix) {
    return QString::fromLatin1(prefix) + QString::fromLatin1(what) + QString::fromLatin1(suffix);
}

// How many names a question names; of a whole class the teacher sees where to look.
constexpr std::size_t NAMES_SHOWN = 3;

// "„A“", "„A“ und „B“", "„A“, „B“ und „C“", "„A“, „B“, „C“ und 2 weitere".
std::string named(const std::vector<std::string>& names) {
    const std::size_t shown = std::min(names.size(), NAMES_SHOWN);
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        const bool last = i + 1 == shown && shown == names.size();
        text += (i == 0 ? "" : last ? " und " : ", ") + quoted_text(names[i]);
    }
    if (names.size() > shown) {
        text += " und " + std::to_string(names.size() - shown) + " weitere";
    }
    return text;
}

}  // namespace

PrintoutMenu::PrintoutMenu(QMenu* menu, const Settings& settings, DesktopServices& desktop,
                           std::function<ClassTest()> current_test)
    : QObject(menu), settings_(settings), desktop_(desktop),
      current_test_(std::move(current_test)) {
    setObjectName(QStringLiteral("printout_menu"));
    for (const MenuEntry& entry : ENTRIES) {
        QMenu* submenu = menu->addMenu(qs(printout_name(entry.printout)));
        submenu->setObjectName(object_name("", entry.object_name, "_menu"));
        QAction* print_action = submenu->addAction(QStringLiteral("Drucken …"));
        print_action->setObjectName(object_name("print_", entry.object_name, "_action"));
        connect(print_action, &QAction::triggered, this,
                [this, printout = entry.printout] { print(printout); });
        QAction* save_action = submenu->addAction(QStringLiteral("Als PDF speichern …"));
        save_action->setObjectName(object_name("save_", entry.object_name, "_action"));
        connect(save_action, &QAction::triggered, this,
                [this, printout = entry.printout] { save_pdf(printout); });
        if (entry.printout == Printout::Slips) {
            submenu->addSeparator();
            slips_distribution_action_ =
                submenu->addAction(QStringLiteral("Notenspiegel auf Zetteln zeigen"));
            slips_distribution_action_->setObjectName(
                QStringLiteral("slips_distribution_action"));
            slips_distribution_action_->setCheckable(true);
        }
    }
}

std::optional<PrintoutMenu::Painting> PrintoutMenu::painting(Printout printout,
                                                             const ClassTest& test) {
    try {
        switch (printout) {
            case Printout::KeyTable:
                return [table = key_table(test)](QPagedPaintDevice& device) {
                    paint_key_table(device, table);
                };
            case Printout::DistributionSheet:
                return [sheet = distribution_sheet(test)](QPagedPaintDevice& device) {
                    paint_distribution_sheet(device, sheet);
                };
            case Printout::Slips: {
                ResultSlips slips = result_slips(test, slips_distribution_action_->isChecked());
                if (slips.slips.empty()) {
                    desktop_.information("Keine Ergebniszettel",
                                         "Noch hat kein Schüler ein gültiges Ergebnis.");
                    return std::nullopt;
                }
                return [slips = std::move(slips)](QPagedPaintDevice& device) {
                    paint_result_slips(device, slips);
                };
            }
        }
    } catch (const std::exception& error) {
        desktop_.error("Fehler", std::string(printout_name(printout)) +
                                     " kann nicht erstellt werden:\n" + error.what());
    }
    return std::nullopt;
}

std::filesystem::path PrintoutMenu::suggested_path(Printout printout,
                                                   const ClassTest& test) const {
    const std::filesystem::path name = path_from_utf8(printout_file_name(printout, test));
    try {
        return overview_pdf_file(settings_).parent_path() / name;
    } catch (const Error&) {
        return name;  // the PDF folder cannot be made: the chooser starts where it likes
    }
}

bool PrintoutMenu::names_drawn_or_accepted(Printout printout, const ClassTest& test,
                                           const std::string& go_on) {
    // Only the slips show names.
    if (printout != Printout::Slips) {
        return true;
    }
    GlyphCheck fonts(slip_name_font());
    std::vector<std::string> missing;
    for (const ResultSlip& slip : result_slips(test, false).slips) {
        if (!fonts.draws(slip.name)) {
            missing.push_back(slip.name);
        }
    }
    if (missing.empty()) {
        return true;
    }
    const std::string subject = missing.size() == 1 ? "Der Name " + named(missing) + " enthält"
                                                    : "Die Namen " + named(missing) + " enthalten";
    return desktop_.ask_yes_no(std::string(printout_name(printout)),
                               subject + " Zeichen, die keine Schrift auf diesem Computer "
                                         "drucken kann. Im Ausdruck fehlen sie oder erscheinen "
                                         "als leere Kästchen.\n\n" + go_on);
}

void PrintoutMenu::print(Printout printout) {
    const ClassTest test = current_test_();
    const std::optional<Painting> paint = painting(printout, test);
    if (!paint || !names_drawn_or_accepted(printout, test, "Trotzdem drucken?")) {
        return;
    }
    const std::string title =
        std::string(printout_name(printout)) + " – " + class_test_title(test);
    desktop_.print_with_preview(title, [this, paint = *paint](QPrinter& printer) {
        try {
            paint(printer);
        } catch (const std::exception& error) {
            desktop_.error("Fehler", std::string("Der Ausdruck ist fehlgeschlagen:\n") +
                                         error.what());
        }
    });
}

void PrintoutMenu::save_pdf(Printout printout) {
    const ClassTest test = current_test_();
    const std::optional<Painting> paint = painting(printout, test);
    if (!paint || !names_drawn_or_accepted(printout, test, "Trotzdem als PDF speichern?")) {
        return;
    }
    const std::string name(printout_name(printout));
    const std::string title = name + " als PDF speichern";
    const std::optional<std::filesystem::path> chosen =
        desktop_.choose_save_file(title, suggested_path(printout, test), "PDF-Dateien (*.pdf)");
    if (!chosen) {
        return;
    }
    const std::filesystem::path target = with_extension(*chosen, ".pdf");
    if (!may_write_target(desktop_, title, *chosen, target)) {
        return;
    }
    try {
        write_file_atomically(target, pdf_bytes(name + " – " + class_test_title(test), *paint),
                              NewFileAccess::OwnerOnly);
    } catch (const std::exception& error) {
        desktop_.error("Fehler", "Die PDF-Datei konnte nicht gespeichert werden:\n" +
                                     std::string(error.what()));
        return;
    }
    open_pdf_in_viewer(desktop_, target);
}

}  // namespace zensomat
