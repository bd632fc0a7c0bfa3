#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "common/platform.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/dialogs/distribution_window.hpp"
#include "ui/modes/dictation_view.hpp"
#include "ui/modes/overview_menu_actions.hpp"
#include "ui/modes/points_view.hpp"

namespace zensomat::test {
namespace {

const std::string POINTS_ROWS = "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
                               "06.03.2025 10:00;Anna;Mathe;40.0;2-;gut (2-)\r\n";
const std::string DICTATION_ROWS = "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n"
                                "06.03.2025 10:00;Anna;Herbst;Hördiktat;2.5;2-;gut (2-)\r\n";
// Cut off inside a quoted name, and inside the "ö" of a name.
const std::string POINTS_TORN = "07.03.2025 14:04;\"Meier; Be";
const std::string DICTATION_TORN = "07.03.2025 14:04;Sch\xC3";

// A log whose last row was cut off: the action that finds it tells the teacher once, after
// its own work, and only the first time.
class TornRowNoticeTest : public ViewTest {
protected:
    std::vector<FakeDesktopServices::Box> notices() const {
        std::vector<FakeDesktopServices::Box> found;
        for (const auto& box : desktop.boxes) {
            if (box.title == "Unvollständige Zeile") {
                found.push_back(box);
            }
        }
        return found;
    }
    std::string kept_in(const std::filesystem::path& log) const {
        return path_to_utf8(log) + ".unvollstaendige-zeile-2025-03-07_14-05-03.txt";
    }
};

TEST_F(TornRowNoticeTest, calculationTellsOnceWhereTheTornRowIsKept) {
    write_file(points_log(), POINTS_ROWS + POINTS_TORN);
    auto* view = new PointsView(content.get(), settings, desktop);
    auto* points_field = child<QLineEdit>(view, "points_field");
    type_into(points_field, QStringLiteral("40"));
    press_return(points_field);
    press_return(points_field);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, "information");
    EXPECT_EQ(desktop.boxes[0].title, "Unvollständige Zeile");
    EXPECT_EQ(desktop.boxes[0].text,
              "Die letzte Zeile der Datei „noten_export.csv“ war unvollständig. Vermutlich "
              "wurde das Speichern unterbrochen, etwa durch einen Absturz oder eine volle "
              "Festplatte.\n\n"
              "Damit keine weiteren Ergebnisse darin verloren gehen, wurde sie aus der Tabelle "
              "genommen. Ihr Inhalt ist unverändert aufbewahrt in:\n" +
                  kept_in(points_log()) +
                  "\n\nBitte prüfe diesen Eintrag und berechne die Note bei Bedarf noch einmal.");
    EXPECT_EQ(read_file(kept_in(points_log())), POINTS_TORN);
    EXPECT_EQ(text_of(child<QLabel>(view, "status_label")), "Note berechnet");
    const std::string row = "07.03.2025 14:05;-;-;40.0;2-;gut (2-)\r\n";
    EXPECT_EQ(read_file(points_log()), POINTS_ROWS + row + row);
}

// The notice box takes the focus from the field, which would otherwise mark the result
// stale although its row was written.
TEST_F(TornRowNoticeTest, calculationStillSaysNoteBerechnetAfterTheNotice) {
    write_file(points_log(), POINTS_ROWS + POINTS_TORN);
    auto* view = new PointsView(content.get(), settings, desktop);
    auto* points_field = child<QLineEdit>(view, "points_field");
    type_into(points_field, QStringLiteral("40"));
    desktop.while_box_shows = [points_field] {
        QFocusEvent focus_out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(points_field, &focus_out);
    };
    press_return(points_field);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(text_of(child<QLabel>(view, "status_label")), "Note berechnet");
}

TEST_F(TornRowNoticeTest, dictationCalculationTellsOnce) {
    write_file(dictation_log(), DICTATION_ROWS + DICTATION_TORN);
    auto* view = new DictationView(content.get(), settings, desktop);
    auto* errors_field = child<QLineEdit>(view, "errors_field");
    press_return(errors_field);
    press_return(errors_field);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].text.find(kept_in(dictation_log())), std::string::npos);
    EXPECT_EQ(desktop.boxes.size(), 1u);
}

TEST_F(TornRowNoticeTest, overviewTellsAboutEachLogOnceAfterItsOwnWork) {
    write_file(points_log(), POINTS_ROWS + POINTS_TORN);
    write_file(dictation_log(), DICTATION_ROWS + DICTATION_TORN);
    OverviewMenuActions actions(content.get(), settings, desktop, ResultLog::Points);
    actions.create_overview();
    actions.create_overview();

    ASSERT_EQ(notices().size(), 2u);
    EXPECT_NE(notices()[0].text.find(kept_in(points_log())), std::string::npos);
    EXPECT_NE(notices()[1].text.find(kept_in(dictation_log())), std::string::npos);
    // Both runs made their report; the torn rows stopped neither.
    ASSERT_EQ(desktop.opened_files.size(), 2u);
    EXPECT_EQ(desktop.boxes.size(), 2u);
    EXPECT_NE(read_file(csv_dir() / "gesamt_export.csv").find("Anna"), std::string::npos);
}

TEST_F(TornRowNoticeTest, failedOverviewStillTellsAfterItsErrorBox) {
    write_file(points_log(), POINTS_ROWS + POINTS_TORN);
    write_file(dictation_log(), "Datum\r\n1;J\xFCrgen;T;A;1.0;1;sehr gut (1)\r\n");  // Latin-1
    OverviewMenuActions(content.get(), settings, desktop, ResultLog::Points).create_overview();
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_NE(desktop.boxes[0].text.find("nicht in UTF-8"), std::string::npos);
    EXPECT_EQ(desktop.boxes[1].title, "Unvollständige Zeile");
    EXPECT_EQ(read_file(kept_in(points_log())), POINTS_TORN);
}

TEST_F(TornRowNoticeTest, distributionTellsOnceAfterItsWindow) {
    write_file(dictation_log(), DICTATION_ROWS + DICTATION_TORN);
    auto* view = new DictationView(content.get(), settings, desktop);
    view->show_distribution();
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].text.find(kept_in(dictation_log())), std::string::npos);
    EXPECT_NE(content->findChild<DistributionWindow*>(), nullptr);
    view->show_distribution();
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(desktop.boxes.size(), 1u);
}

}  // namespace
}  // namespace zensomat::test
