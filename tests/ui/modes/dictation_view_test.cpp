#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "grading/error_limits_file.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/dialogs/distribution_window.hpp"
#include "ui/dialogs/error_limits_dialog.hpp"
#include "ui/modes/dictation_view.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

class DictationViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        make_view();
    }
    void make_view() {
        view = new DictationView(content.get(), settings, desktop);
        name_field = child<QLineEdit>(view, "name_field");
        topic_field = child<QLineEdit>(view, "topic_field");
        kind_box = child<QComboBox>(view, "kind_box");
        errors_field = child<QLineEdit>(view, "errors_field");
        info_label = child<QLabel>(view, "info_label");
        grade_label = child<QLabel>(view, "grade_label");
        status_label = child<QLabel>(view, "status_label");
    }
    void calculate(const QString& errors) {
        type_into(errors_field, errors);
        press_return(errors_field);
    }
    std::string status() const { return text_of(status_label); }
    void write_log(const std::string& rows) {
        write_file(dictation_log(),
                   "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n" + rows);
    }

    DictationView* view = nullptr;
    QLineEdit* name_field = nullptr;
    QLineEdit* topic_field = nullptr;
    QComboBox* kind_box = nullptr;
    QLineEdit* errors_field = nullptr;
    QLabel* info_label = nullptr;
    QLabel* grade_label = nullptr;
    QLabel* status_label = nullptr;
};

TEST_F(DictationViewTest, newViewShowsItsPresets) {
    EXPECT_EQ(text_of(errors_field), "0");
    EXPECT_EQ(kind_box->currentText(), QStringLiteral("klassisches Diktat"));
    EXPECT_EQ(kind_box->count(), 5);
    EXPECT_FALSE(kind_box->isEditable());
    EXPECT_EQ(status(), "Noch nicht berechnet");
    EXPECT_EQ(text_of(info_label),
              "Fehlergrenzen:  1≤0.0   1-≤0.5   2+≤1.0   2≤2.0   2-≤2.5   3+≤3.0   3≤5.5   "
              "3-≤6.5   4+≤7.0   4≤9.5   4-≤10.5   5+≤11.5   5≤14.5   5-≤15.5   6≤16.0");
}

TEST_F(DictationViewTest, gradesTheCountAndLogsTheKindUnchanged) {
    calculate(QStringLiteral("2,5"));
    EXPECT_EQ(text_of(grade_label), "gut (2-)  –  2.5 Fehler");
    EXPECT_EQ(status(), "Note berechnet");
    type_into(name_field, QStringLiteral("Schüler A"));
    type_into(topic_field, QStringLiteral("Frühling"));
    kind_box->setCurrentIndex(3);
    calculate(QStringLiteral("0"));
    EXPECT_EQ(text_of(grade_label), "sehr gut (1)  –  0.0 Fehler");
    calculate(QStringLiteral("17"));
    EXPECT_EQ(text_of(grade_label), "ungenügend (6)  –  17.0 Fehler");
    EXPECT_EQ(read_file(dictation_log()),
              "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n"
              "07.03.2025 14:05;-;-;klassisches Diktat;2.5;2-;gut (2-)\r\n"
              "07.03.2025 14:05;Schüler A;Frühling;Hördiktat;0.0;1;sehr gut (1)\r\n"
              "07.03.2025 14:05;Schüler A;Frühling;Hördiktat;17.0;6;ungenügend (6)\r\n");
}

TEST_F(DictationViewTest, negativeMissingOrNonFiniteCountIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"-1", "Fehlerzahl darf nicht negativ sein."}, {"", nullptr}, {"zwei", nullptr},
        {"inf", "„inf“ ist keine gültige Zahl."},
        {"nan", "„nan“ ist keine gültige Zahl."},
        {"-Infinity", "„-Infinity“ ist keine gültige Zahl."},
        {"1e999", "„1e999“ ist keine gültige Zahl."}};
    for (const auto& [text, message] : cases) {
        desktop.boxes.clear();
        calculate(QString::fromUtf8(text));
        ASSERT_EQ(desktop.boxes.size(), 1u) << text;
        EXPECT_EQ(desktop.boxes[0].title, "Fehler");
        if (message) {
            EXPECT_EQ(desktop.boxes[0].text, message);
        }
        EXPECT_EQ(text_of(grade_label), "–");
        EXPECT_EQ(status(), "Noch nicht berechnet");
        EXPECT_EQ(text_of(errors_field), text);  // fields keep their contents
    }
    EXPECT_FALSE(std::filesystem::exists(dictation_log()));
}

TEST_F(DictationViewTest, choosingAnotherKindMarksTheResultStale) {
    calculate(QStringLiteral("3"));
    ASSERT_EQ(status(), "Note berechnet");
    QTest::keyClick(kind_box, Qt::Key_Down);  // the keyboard way of choosing an entry
    EXPECT_EQ(status(), "Noch nicht berechnet");
}

TEST_F(DictationViewTest, distributionCountsBaseGradesFromTheLog) {
    write_log("1;A;T;k;1.0;2+;gut (2+)\r\n"
              "1;B;T;k;2.5;2-;gut (2-)\r\n"
              "1;C;T;k;8.0;4;ausreichend (4)\r\n"
              "kurz;1;2\r\n");
    child<QAction>(view, "show_distribution_action")->trigger();
    auto* window = content->findChild<DistributionWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("📊 Notenspiegel – Diktate"));
    EXPECT_EQ(text_of(child<QLabel>(window, "heading_label")), "📊  Notenspiegel – Diktate");
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_2_count_label")), "2");
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_2_percent_label")), "66.7 %");
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_4_percent_label")), "33.3 %");
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_1_percent_label")), "0.0 %");
}

TEST_F(DictationViewTest, gradesOutsideOneToSixCountInTheTotalOnly) {
    write_log("1;A;T;k;1.0;2;gut (2)\r\n1;B;T;k;1.0;0;x\r\n1;C;T;;1.0;;x\r\n1;D;T\r\n");
    child<QAction>(view, "show_distribution_action")->trigger();
    auto* window = content->findChild<DistributionWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_2_percent_label")), "33.3 %");
    EXPECT_EQ(text_of(child<QLabel>(window, "grade_6_percent_label")), "33.3 %");  // empty grade
}

TEST_F(DictationViewTest, distributionNoticesForMissingAndEmptyLogs) {
    child<QAction>(view, "show_distribution_action")->trigger();
    EXPECT_EQ(desktop.boxes.back(), (FakeDesktopServices::Box{
                                        "information", "Leer",
                                        "Noch keine Diktat-Ergebnisse vorhanden."}));
    write_log("");
    child<QAction>(view, "show_distribution_action")->trigger();
    EXPECT_EQ(desktop.boxes.back(), (FakeDesktopServices::Box{
                                        "information", "Leer",
                                        "Keine gültigen Noten in der Datei gefunden."}));
    write_file(dictation_log(), "Datum\r\n1;A;T;k;1.0;2\xFC;x\r\n");  // not UTF-8: nothing at all
    const std::size_t boxes = desktop.boxes.size();
    child<QAction>(view, "show_distribution_action")->trigger();
    EXPECT_EQ(desktop.boxes.size(), boxes);
    EXPECT_EQ(content->findChild<DistributionWindow*>(), nullptr);
}

TEST_F(DictationViewTest, resetDeletesTheLogOnlyAfterYes) {
    child<QAction>(view, "reset_distribution_action")->trigger();
    EXPECT_EQ(desktop.boxes.back(), (FakeDesktopServices::Box{
                                        "information", "Info",
                                        "Noch keine Diktat-Ergebnisse vorhanden."}));
    write_log("1;A;T;k;1.0;2;gut (2)\r\n");
    desktop.answers = {false};
    child<QAction>(view, "reset_distribution_action")->trigger();
    EXPECT_EQ(desktop.boxes.back(),
              (FakeDesktopServices::Box{"question", "Zurücksetzen",
                                        "Möchtest du die Diktat-Ergebnisse (CSV) löschen?"}));
    EXPECT_TRUE(std::filesystem::exists(dictation_log()));
    desktop.answers = {true};
    child<QAction>(view, "reset_distribution_action")->trigger();
    EXPECT_FALSE(std::filesystem::exists(dictation_log()));
    EXPECT_EQ(desktop.boxes.back(), (FakeDesktopServices::Box{"information", "Zurückgesetzt",
                                                               "Die Datei wurde gelöscht."}));
    EXPECT_EQ(desktop.question_defaults, (std::vector{DefaultAnswer::No, DefaultAnswer::No}));
}

class ErrorLimitsDialogTest : public DictationViewTest {
protected:
    ErrorLimitsDialog* open() {
        QTest::mouseClick(child<QPushButton>(view, "error_limits_button"), Qt::LeftButton);
        auto* dialog = content->findChild<ErrorLimitsDialog*>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // The dialog's fields in the order shown, by object name.
    static std::vector<std::string> field_names(const ErrorLimitsDialog* dialog) {
        std::vector<std::string> names;
        for (const QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            names.push_back(utf8(field->objectName()));
        }
        return names;
    }
    void save(ErrorLimitsDialog* dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, "save_button"), Qt::LeftButton);
    }
};

TEST_F(ErrorLimitsDialogTest, showsTheLimitsInTheMapsOrder) {
    ErrorLimitsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Notengrenzen (Fehler)"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(field_names(dialog),
              (std::vector<std::string>{
                  "grade_1_field", "grade_1_minus_field", "grade_2_plus_field", "grade_2_field",
                  "grade_2_minus_field", "grade_3_plus_field", "grade_3_field",
                  "grade_3_minus_field", "grade_4_plus_field", "grade_4_field",
                  "grade_4_minus_field", "grade_5_plus_field", "grade_5_field",
                  "grade_5_minus_field", "grade_6_field"}));
    EXPECT_EQ(text_of(child<QLineEdit>(dialog, "grade_1_field")), "0.0");
    EXPECT_EQ(text_of(child<QLineEdit>(dialog, "grade_2_plus_field")), "1.0");
    EXPECT_EQ(text_of(child<QLineEdit>(dialog, "grade_6_field")), "16.0");
    EXPECT_EQ(text_of(child<QLabel>(dialog, "hint_label")),
              "Hinweis: Werte müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …)");
}

TEST_F(ErrorLimitsDialogTest, refusesFallingLimitsAndAcceptsEqualNeighbours) {
    ErrorLimitsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    type_into(child<QLineEdit>(dialog, "grade_2_field"), QStringLiteral("0,9"));
    save(dialog);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Grenzen müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …).");
    EXPECT_TRUE(dialog->isVisible());

    type_into(child<QLineEdit>(dialog, "grade_2_field"), QStringLiteral("eins"));
    save(dialog);
    EXPECT_EQ(desktop.boxes.back().text, "Bitte gültige Zahlen eingeben (z. B. 1.5).");
    EXPECT_FALSE(std::filesystem::exists(error_limits_file()));

    type_into(child<QLineEdit>(dialog, "grade_2_field"), QStringLiteral("1"));
    save(dialog);
    EXPECT_EQ(desktop.boxes.size(), 2u);
    EXPECT_NE(text_of(info_label).find("2+≤1.0   2≤1.0   2-≤2.5"), std::string::npos);
    EXPECT_EQ(load_error_limits()[3], (ErrorLimit{"2", 1.0}));
    calculate(QStringLiteral("1"));
    EXPECT_EQ(text_of(grade_label), "gut (2+)  –  1.0 Fehler");
}

TEST_F(ErrorLimitsDialogTest, refusesLimitsThatAreNotFinite) {
    ErrorLimitsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const FakeDesktopServices::Box refusal{"error", "Fehler",
                                           "Bitte gültige Zahlen eingeben (z. B. 1.5)."};
    for (const char* text : {"inf", "nan", "-Infinity", "1e999"}) {
        desktop.boxes.clear();
        // The last limit: the limits still rise.
        type_into(child<QLineEdit>(dialog, "grade_6_field"), QString::fromUtf8(text));
        save(dialog);
        EXPECT_EQ(desktop.boxes, std::vector{refusal}) << text;
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_FALSE(std::filesystem::exists(error_limits_file()));
    EXPECT_EQ(view->limits(), default_error_limits());
}

TEST_F(ErrorLimitsDialogTest, fallingFileIsShownAsItStandsButCannotBeSavedUnchanged) {
    save_error_limits({{"6", 16.0}, {"1", 0.0}});
    delete view;
    make_view();
    EXPECT_EQ(text_of(info_label), "Fehlergrenzen:  6≤16.0   1≤0.0");
    ErrorLimitsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(field_names(dialog), (std::vector<std::string>{"grade_6_field", "grade_1_field"}));
    save(dialog);
    EXPECT_EQ(desktop.boxes.back().text, "Grenzen müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …).");
    calculate(QStringLiteral("0"));
    EXPECT_EQ(text_of(grade_label), "sehr gut (1)  –  0.0 Fehler");
}

TEST_F(ErrorLimitsDialogTest, emptyLimitsSayThatThereAreNoGrades) {
    save_error_limits({});
    delete view;
    make_view();
    EXPECT_EQ(text_of(info_label), "Fehlergrenzen:  ");
    ErrorLimitsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(field_names(dialog).empty());
    EXPECT_NE(text_of(child<QLabel>(dialog, "no_limits_label")).find("keine Notengrenzen"),
              std::string::npos);
    calculate(QStringLiteral("0"));
    EXPECT_EQ(text_of(grade_label), "ungenügend (6)  –  0.0 Fehler");
}

TEST_F(ErrorLimitsDialogTest, limitsFileThatCannotBeWrittenShowsTheReasonAndKeepsTheViewsLimits) {
    std::filesystem::create_directories(error_limits_file());  // a folder where the file belongs
    ErrorLimits typed = default_error_limits();
    typed.back().max_errors = 20.0;
    std::string reason;
    try {
        save_error_limits(typed);
    } catch (const Error& error) {
        reason = error.what();
    }
    ASSERT_NE(reason.find(path_to_utf8(error_limits_file())), std::string::npos) << reason;

    const std::string info = text_of(info_label);
    ErrorLimitsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    type_into(child<QLineEdit>(dialog, "grade_6_field"), QStringLiteral("20"));
    save(dialog);
    EXPECT_EQ(desktop.boxes, (std::vector<FakeDesktopServices::Box>{{"error", "Fehler", reason}}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(view->limits(), default_error_limits());
    EXPECT_EQ(text_of(info_label), info);
    EXPECT_TRUE(std::filesystem::is_directory(error_limits_file()));
}

}  // namespace
}  // namespace zensomat::test
