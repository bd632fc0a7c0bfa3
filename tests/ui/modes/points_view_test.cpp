#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "grading/percentage_key_file.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/dialogs/distribution_window.hpp"
#include "ui/dialogs/percentage_key_dialog.hpp"
#include "ui/modes/points_view.hpp"
#include "ui/modes/result_panel.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

class PointsViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        make_view();
    }

    void make_view() {
        view = new PointsView(content.get(), settings, desktop);
        name_field = child<QLineEdit>(view, "name_field");
        subject_field = child<QLineEdit>(view, "subject_field");
        max_points_field = child<QLineEdit>(view, "max_points_field");
        points_field = child<QLineEdit>(view, "points_field");
        info_label = child<QLabel>(view, "info_label");
        grade_label = child<QLabel>(view, "grade_label");
        status_label = child<QLabel>(view, "status_label");
    }

    void calculate(const QString& max_points, const QString& points) {
        type_into(max_points_field, max_points);
        type_into(points_field, points);
        press_return(points_field);
    }

    std::string status() const { return text_of(status_label); }
    const QFont& resting_font() const {
        return child<ResultPanel>(view, "result_panel")->resting_font();
    }

    PointsView* view = nullptr;
    QLineEdit* name_field = nullptr;
    QLineEdit* subject_field = nullptr;
    QLineEdit* max_points_field = nullptr;
    QLineEdit* points_field = nullptr;
    QLabel* info_label = nullptr;
    QLabel* grade_label = nullptr;
    QLabel* status_label = nullptr;
};

TEST_F(PointsViewTest, newViewShowsItsPresets) {
    EXPECT_EQ(text_of(max_points_field), "50");
    EXPECT_EQ(text_of(points_field), "");
    EXPECT_EQ(text_of(grade_label), "–");
    EXPECT_EQ(status(), "Noch nicht berechnet");
    EXPECT_EQ(text_of(info_label), "Prozentgrenzen:  1:98  2:80  3:65  4:48  5:21  6:0");
    EXPECT_EQ(max_points_field->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(child<QPushButton>(view, "overview_button")->text(), QStringLiteral("📋 Übersicht"));
}

TEST_F(PointsViewTest, returnInThePointsFieldCalculatesAndLogsOneRow) {
    type_into(name_field, QStringLiteral(" Schüler A "));
    type_into(subject_field, QStringLiteral("Mathe"));
    calculate(QStringLiteral("50"), QStringLiteral("47"));
    EXPECT_EQ(text_of(grade_label), "gut (2+)");
    EXPECT_EQ(status(), "Note berechnet");  // the release of that Return changes nothing
    EXPECT_EQ(test::read_file(points_log()),
              "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
              "07.03.2025 14:05;Schüler A;Mathe;47.0;2+;gut (2+)\r\n");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(PointsViewTest, commaIsTheDecimalSeparatorAndEmptyTextsAreLoggedAsDash) {
    calculate(QStringLiteral("50"), QStringLiteral("42,5"));
    EXPECT_EQ(text_of(grade_label), "gut (2)");
    EXPECT_EQ(test::read_file(points_log()),
              "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
              "07.03.2025 14:05;-;-;42.5;2;gut (2)\r\n");
}

TEST_F(PointsViewTest, returnInOtherFieldsDoesNotCalculate) {
    type_into(points_field, QStringLiteral("40"));
    press_return(name_field);
    press_return(max_points_field);
    EXPECT_EQ(text_of(grade_label), "–");
    EXPECT_FALSE(std::filesystem::exists(points_log()));
}

TEST_F(PointsViewTest, inputsThatAreNoNumbersChangeNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"50", ""}, {"50", "abc"}, {"0", "10"}, {"", "10"}, {"50", "inf"}};
    for (const auto& [max_points, points] : cases) {
        desktop.boxes.clear();
        calculate(QString::fromUtf8(max_points), QString::fromUtf8(points));
        ASSERT_EQ(desktop.boxes.size(), 1u) << max_points << " / " << points;
        EXPECT_EQ(desktop.boxes[0].kind, "error");
        EXPECT_EQ(desktop.boxes[0].title, "Fehler");
        EXPECT_EQ(text_of(grade_label), "–");
        EXPECT_EQ(status(), "Noch nicht berechnet");
    }
    EXPECT_EQ(desktop.boxes.back().text.find("Division"), std::string::npos);
    calculate(QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_NE(desktop.boxes.back().text.find("Division durch null"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(points_log()));
    view->show_distribution();
    EXPECT_EQ(desktop.boxes.back().title, "Leer");
}

TEST_F(PointsViewTest, numbersThatAreNotFiniteAreRefusedInBothFields) {
    for (const char* text : {"inf", "nan", "-Infinity", "1e999"}) {
        const QString typed = QString::fromUtf8(text);
        for (const bool in_max : {true, false}) {
            desktop.boxes.clear();
            calculate(in_max ? typed : QStringLiteral("50"), in_max ? QStringLiteral("50") : typed);
            const std::string refusal = "„" + std::string(text) + "“ ist keine gültige Zahl.";
            EXPECT_EQ(desktop.boxes,
                      (std::vector<FakeDesktopServices::Box>{{"error", "Fehler", refusal}}))
                << text << (in_max ? " as maximum" : " as points");
        }
    }
    EXPECT_EQ(text_of(grade_label), "–");
    EXPECT_FALSE(std::filesystem::exists(points_log()));
}

TEST_F(PointsViewTest, logThatCannotBeWrittenStillShowsAndCountsTheGrade) {
    calculate(QStringLiteral("50"), QStringLiteral("50"));
    ASSERT_EQ(status(), "Note berechnet");
    timers->advance(1000);
    std::filesystem::remove(points_log());
    std::filesystem::create_directory(points_log());  // a folder where the log should be

    points_field->setText(QStringLiteral("10"));  // no key events: the status stays
    press_return(points_field);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_EQ(text_of(grade_label), "ungenügend (6)");
    EXPECT_EQ(status(), "Note berechnet");  // unchanged by the failed calculation
    EXPECT_EQ(timers->pending(), 0u);       // no animation started
    grade_label->ensurePolished();
    EXPECT_EQ(grade_label->palette().color(QPalette::WindowText).name(), "#2e7d32");
    EXPECT_EQ(grade_label->font(), resting_font());
    EXPECT_EQ(view->distribution().count(6), 1);
}

TEST_F(PointsViewTest, statusLineTurnsStaleOnEditsAndFocusLoss) {
    calculate(QStringLiteral("50"), QStringLiteral("47"));
    ASSERT_EQ(status(), "Note berechnet");
    EXPECT_EQ(status_label->property("labelStyle").toString(), "CalcStatusGood");

    QTest::keyClick(name_field, Qt::Key_A);
    EXPECT_EQ(status(), "Noch nicht berechnet");
    EXPECT_EQ(status_label->property("labelStyle").toString(), "CalcStatusBad");
    EXPECT_EQ(text_of(grade_label), "gut (2+)");  // the last grade stays

    press_return(points_field);
    ASSERT_EQ(status(), "Note berechnet");
    QTest::keyRelease(subject_field, Qt::Key_Shift);
    EXPECT_EQ(status(), "Noch nicht berechnet");

    press_return(points_field);
    QFocusEvent focus_out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(max_points_field, &focus_out);
    EXPECT_EQ(status(), "Noch nicht berechnet");
}

TEST_F(PointsViewTest, animationGrowsAndShrinksInTheGradesColour) {
    const std::tuple<const char*, const char*> cases[] = {
        {"47", "#2e7d32"}, {"33", "#f9a825"}, {"25", "#f9a825"}, {"12", "#c62828"}, {"0", "#c62828"}};
    for (const auto& [points, colour] : cases) {
        calculate(QStringLiteral("50"), QString::fromUtf8(points));
        const int sizes[] = {22, 24, 26, 28, 30, 28, 26, 24, 22};
        for (const int size : sizes) {
            grade_label->ensurePolished();
            EXPECT_EQ(grade_label->font().pointSize(), size) << points;
            EXPECT_TRUE(grade_label->font().bold());
            EXPECT_EQ(grade_label->palette().color(QPalette::WindowText).name(), colour);
            timers->advance(80);
        }
        EXPECT_EQ(grade_label->font(), resting_font());
        EXPECT_EQ(grade_label->palette().color(QPalette::WindowText).name(), colour);
        EXPECT_EQ(timers->pending(), 0u);
    }
}

TEST_F(PointsViewTest, animationStepAfterTheViewIsGoneDoesNothing) {
    calculate(QStringLiteral("50"), QStringLiteral("47"));
    ASSERT_EQ(timers->pending(), 1u);
    delete view;
    EXPECT_TRUE(timers->run_next());  // must neither crash nor schedule more
    EXPECT_EQ(timers->pending(), 0u);
}

TEST_F(PointsViewTest, animationWithRealTimersEndsQuietlyAfterTheViewIsGone) {
    timers.reset();  // Qt's own timers from here on
    calculate(QStringLiteral("50"), QStringLiteral("47"));
    QPointer<QLabel> label(grade_label);
    delete view;
    EXPECT_TRUE(label.isNull());
    // Started now with the step's length, this timer comes due after the step that was
    // pending: once it has fired, that step has had its turn and found nothing to do.
    QTimer after_the_step;
    after_the_step.setSingleShot(true);
    after_the_step.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&after_the_step, &QTimer::timeout);
    after_the_step.start(80);
    ASSERT_TRUE(fired.wait(5000));
    make_view();
    EXPECT_EQ(text_of(grade_label), "–");
}

TEST_F(PointsViewTest, distributionShowsSharesRoundedHalfToEven) {
    calculate(QStringLiteral("50"), QStringLiteral("50"));  // one grade 1
    type_into(points_field, QStringLiteral("10"));
    for (int i = 0; i < 15; ++i) {
        press_return(points_field);  // fifteen grade 6
    }
    ASSERT_EQ(view->distribution().count(1) + view->distribution().count(6), 16);
    child<QAction>(view, "show_distribution_action")->trigger();
    auto* window = content->findChild<DistributionWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Notenspiegel"));
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_1_percent_label")), "6.2 %");
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_6_count_label")), "15");
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_6_percent_label")), "93.8 %");
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_3_percent_label")), "0.0 %");
}

TEST_F(PointsViewTest, resetEmptiesTheDistributionWithoutAsking) {
    calculate(QStringLiteral("50"), QStringLiteral("40"));
    child<QAction>(view, "reset_distribution_action")->trigger();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0], (FakeDesktopServices::Box{"information", "Zurückgesetzt",
                                                           "Der Notenspiegel wurde auf 0 gesetzt."}));
    child<QAction>(view, "show_distribution_action")->trigger();
    EXPECT_EQ(desktop.boxes.back(),
              (FakeDesktopServices::Box{"information", "Leer", "Noch keine Noten berechnet."}));
    EXPECT_EQ(content->findChild<DistributionWindow*>(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(points_log()));
}

TEST_F(PointsViewTest, infoLineRoundsHalfToEven) {
    view->set_key({{1, 87.5}, {2, 62.5}, {3, 50.4}, {4, 30.6}, {5, 10.0}, {6, -0.4}});
    EXPECT_EQ(text_of(info_label), "Prozentgrenzen:  1:88  2:62  3:50  4:31  5:10  6:0");
}

class PercentageKeyDialogTest : public PointsViewTest {
protected:
    PercentageKeyDialog* open() {
        QTest::mouseClick(child<QPushButton>(view, "percentage_key_button"), Qt::LeftButton);
        auto* dialog = content->findChild<PercentageKeyDialog*>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    static QLineEdit* field(PercentageKeyDialog* dialog, int grade) {
        return child<QLineEdit>(dialog, ("grade_" + std::to_string(grade) + "_field").c_str());
    }
    void set(PercentageKeyDialog* dialog, const std::vector<const char*>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            type_into(field(dialog, static_cast<int>(i) + 1), QString::fromUtf8(values[i]));
        }
    }
    void save(PercentageKeyDialog* dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, "save_button"), Qt::LeftButton);
    }
};

TEST_F(PercentageKeyDialogTest, showsTheKeyWithOneDecimalAndSavesTheNewKey) {
    PercentageKeyDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Prozente ändern"));
    EXPECT_EQ(text_of(field(dialog, 1)), "98.0");
    EXPECT_EQ(text_of(field(dialog, 6)), "0.0");

    set(dialog, {"97,5", "85", "70", "50", "25", "0"});
    QPointer<PercentageKeyDialog> guard(dialog);
    save(dialog);
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(text_of(info_label), "Prozentgrenzen:  1:98  2:85  3:70  4:50  5:25  6:0");
    EXPECT_EQ(load_percentage_key().at(1), 97.5);
    calculate(QStringLiteral("100"), QStringLiteral("84"));
    EXPECT_EQ(text_of(grade_label), "befriedigend (3+)");
}

TEST_F(PercentageKeyDialogTest, refusesKeysThatDoNotFallAndTextsThatAreNoNumbers) {
    PercentageKeyDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"98", "80", "80", "48", "21", "0"}, "Grenzen müssen fallend sein (1 > 2 > 3 ...)."},
        {{"98", "80", "65", "x", "21", "0"}, "Bitte gültige Zahlen eingeben."},
        {{"98", "80", "65", "48", "21", ""}, "Bitte gültige Zahlen eingeben."},
        {{"inf", "80", "65", "48", "21", "0"}, "Bitte gültige Zahlen eingeben."},
        {{"98", "80", "65", "48", "21", "nan"}, "Bitte gültige Zahlen eingeben."},
        {{"98", "80", "65", "48", "21", "-Infinity"}, "Bitte gültige Zahlen eingeben."},
        {{"1e999", "80", "65", "48", "21", "0"}, "Bitte gültige Zahlen eingeben."},
    };
    for (const auto& [values, message] : cases) {
        desktop.boxes.clear();
        set(dialog, values);
        save(dialog);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, message);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(text_of(field(dialog, 4)), values[3]);  // fields stay as typed
    }
    EXPECT_FALSE(std::filesystem::exists(percentage_key_file()));
    EXPECT_EQ(text_of(info_label), "Prozentgrenzen:  1:98  2:80  3:65  4:48  5:21  6:0");
}

TEST_F(PercentageKeyDialogTest, keyFileThatCannotBeWrittenShowsTheReasonAndKeepsTheOldKey) {
    std::filesystem::create_directories(percentage_key_file());  // a folder where the file belongs
    const PercentageKey typed = {{1, 90.0}, {2, 80.0}, {3, 65.0}, {4, 48.0}, {5, 21.0}, {6, 0.0}};
    std::string reason;
    try {
        save_percentage_key(typed);
    } catch (const Error& error) {
        reason = error.what();
    }
    ASSERT_NE(reason.find(path_to_utf8(percentage_key_file())), std::string::npos) << reason;

    PercentageKeyDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    set(dialog, {"90", "80", "65", "48", "21", "0"});
    save(dialog);
    EXPECT_EQ(desktop.boxes, (std::vector<FakeDesktopServices::Box>{{"error", "Fehler", reason}}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(view->key(), default_percentage_key());
    EXPECT_EQ(text_of(info_label), "Prozentgrenzen:  1:98  2:80  3:65  4:48  5:21  6:0");
    EXPECT_TRUE(std::filesystem::is_directory(percentage_key_file()));
}

TEST_F(PercentageKeyDialogTest, savingUnchangedRoundsToOneDecimal) {
    save_percentage_key({{1, 87.25}, {2, 80.0}, {3, 65.0}, {4, 48.0}, {5, 21.0}, {6, 0.0}});
    delete view;
    make_view();
    PercentageKeyDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text_of(field(dialog, 1)), "87.2");
    save(dialog);
    EXPECT_EQ(load_percentage_key().at(1), 87.2);
}

TEST_F(PercentageKeyDialogTest, cancelClosesWithoutSaving) {
    PercentageKeyDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    set(dialog, {"90", "80", "65", "48", "21", "0"});
    QPointer<PercentageKeyDialog> guard(dialog);
    QTest::mouseClick(child<QPushButton>(dialog, "cancel_button"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_FALSE(std::filesystem::exists(percentage_key_file()));
    EXPECT_EQ(view->key(), default_percentage_key());
}

}  // namespace
}  // namespace zensomat::test
