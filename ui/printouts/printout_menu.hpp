#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "classtest/class_test.hpp"
#include "classtest/printout_head.hpp"

class QAction;
class QMenu;
class QPagedPaintDevice;

namespace zensomat {

class DesktopServices;
class Settings;

// The class test's printouts in a menu: a submenu each for "Notenschlüssel", "Notenspiegel"
// and "Ergebniszettel" with "Drucken …" and "Als PDF speichern …", and in the last one the
// checkable "Notenspiegel auf Zetteln zeigen". Each printout is made from the test as it
// stands when the teacher picks it. Lives as long as the menu it fills.
class PrintoutMenu : public QObject {
public:
    PrintoutMenu(QMenu* menu, const Settings& settings, DesktopServices& desktop,
                 std::function<ClassTest()> current_test);

    // The system's print dialog with a preview.
    void print(Printout printout);
    // A PDF where the teacher chooses, written in one step and handed to the viewer.
    void save_pdf(Printout printout);

private:
    using Painting = std::function<void(QPagedPaintDevice&)>;
    // What to draw for the test as it stands, or nothing after telling the teacher why not.
    std::optional<Painting> painting(Printout printout, const ClassTest& test);
    std::filesystem::path suggested_path(Printout printout, const ClassTest& test) const;
    // Asks before a printout that shows names with characters no font can draw, ending the
    // question with `go_on` ("Trotzdem drucken?"); false when the teacher says no.
    bool names_drawn_or_accepted(Printout printout, const ClassTest& test,
                                 const std::string& go_on);

    const Settings& settings_;
    DesktopServices& desktop_;
    std::function<ClassTest()> current_test_;
    QAction* slips_distribution_action_ = nullptr;
};

}  // namespace zensomat
