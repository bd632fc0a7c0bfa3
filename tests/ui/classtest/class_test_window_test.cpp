#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <chrono>
#include <functional>
#include <set>

#include "classtest/class_test_file.hpp"
#include "classtest/class_test_texts.hpp"
#include "classtest/key_presets.hpp"
#include "common/platform.hpp"
#include "grading/grade_notation.hpp"
#include "grading/percentage_key_file.hpp"
#include "storage/result_logs.hpp"
#include "tests/support/special_files.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/classtest/class_test_table_model.hpp"
#include "ui/classtest/class_test_lock.hpp"
#include "ui/classtest/class_test_window.hpp"
#include "ui/classtest/class_test_windows.hpp"
#include "ui/modes/points_view.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

namespace fs = std::filesystem;
using Box = FakeDesktopServices::Box;
using Column = ClassTestTableModel::Column;

ClassTest class_of(std::initializer_list<std::pair<const char*, const char*>> pupils) {
    ClassTest test = new_class_test(TestKind::Points, {2025, 3, 7},
                                    default_test_key(TestKind::Points), WeakTestRuleChoice{});
    test.head.subject = "Bruchrechnen";
    test.head.class_name = "6b";
    for (const auto& [name, result] : pupils) {
        Pupil pupil;
        pupil.name = name;
        pupil.result = result;
        pupil.entry_number = next_entry_number(test);
        test.pupils.push_back(pupil);
    }
    return test;
}

class ClassTestWindowTest : public ViewTest {
protected:
    void TearDown() override {
        window.reset();
        ViewTest::TearDown();
    }

    // A window on `test` kept in `file`, written there first as an opened file would be.
    // The window before it closes first, as the program never has a file open twice: it
    // would find the file locked and open it read-only.
    void open(const ClassTest& test, std::optional<fs::path> in = std::nullopt) {
        window.reset();
        file = in.value_or(home() / "arbeit.zkl");
        if (!in) {
            write_class_test(file, test);
        }
        window = std::make_unique<ClassTestWindow>(settings, desktop, test, file);
        window->show();
        table = child<QTableView>(window.get(), "class_test_table");
        model = dynamic_cast<ClassTestTableModel*>(table->model());
    }

    QModelIndex cell(int row, Column column) const {
        return model->index(row, model->column_of(column));
    }
    void set_cell(int row, Column column, const QString& text) {
        ASSERT_TRUE(model->setData(cell(row, column), text));
    }
    std::string shown(int row, Column column) const {
        return utf8(model->data(cell(row, column)).toString());
    }
    // The editor the table has open now.
    QLineEdit* editor() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QLineEdit* each : table->viewport()->findChildren<QLineEdit*>()) {
            if (each->isVisible()) {
                return each;
            }
        }
        return nullptr;
    }
    void trigger(const char* action) { child<QAction>(window.get(), action)->trigger(); }
    std::string title() const { return utf8(window->windowTitle()); }
    // One field of every pupil, in table order: each_pupil(&Pupil::name).
    std::vector<std::string> each_pupil(std::string Pupil::*field) const {
        std::vector<std::string> values;
        for (const Pupil& pupil : window->test().pupils) {
            values.push_back(pupil.*field);
        }
        return values;
    }

    fs::path file;
    std::unique_ptr<ClassTestWindow> window;
    QTableView* table = nullptr;
    ClassTestTableModel* model = nullptr;
};

TEST_F(ClassTestWindowTest, returnCommitsAResultAndEditsTheNextPupilsResult) {
    open(class_of({{"Anna", ""}, {"Ben", ""}, {"Cem", ""}}));
    EXPECT_EQ(title(), "Bruchrechnen 6b – Klassenarbeit");
    table->setCurrentIndex(cell(0, Column::Result));
    table->edit(cell(0, Column::Result));
    for (const char* typed : {"12,5", "12,3", "51"}) {
        QLineEdit* field = editor();
        ASSERT_NE(field, nullptr) << typed;
        QTest::keyClicks(field, QString::fromUtf8(typed));
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(window->test().pupils[0].result, "12,5");
    EXPECT_EQ(shown(0, Column::Grade), PointsGrader(50.0, load_percentage_key()).grade(12.5));
    EXPECT_EQ(window->test().pupils[1].result, "12,3");
    EXPECT_EQ(window->test().pupils[2].result, "51");
    // Not a result: red, the reason as tool tip, the text as typed, no grade.
    for (const int row : {1, 2}) {
        EXPECT_EQ(shown(row, Column::Result), row == 1 ? "12,3" : "51");
        EXPECT_EQ(model->data(cell(row, Column::Result), Qt::ForegroundRole).value<QColor>(),
                  QColor("#b3261e"));
        EXPECT_FALSE(model->data(cell(row, Column::Result), Qt::ToolTipRole).toString().isEmpty());
        EXPECT_EQ(shown(row, Column::Grade), "");
    }
    EXPECT_EQ(utf8(model->data(cell(1, Column::Result), Qt::ToolTipRole).toString()),
              "„12,3“ ist kein Vielfaches von 0,5 Punkten.");
    // After the last pupil nothing is left to move to.
    EXPECT_EQ(table->currentIndex(), cell(2, Column::Result));
}

// What a screen reader needs: each field named by its label, each button by its text, and
// the table's cells readable one by one.
TEST_F(ClassTestWindowTest, fieldsButtonsAndCellsAreNamedForScreenReaders) {
    open(class_of({{"Anna", "12,5"}}));
    std::set<QWidget*> labelled;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        labelled.insert(label->buddy());
    }
    for (QWidget* field : window->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
                           qobject_cast<QAbstractSpinBox*>(field);
        // A combo box's or date field's own line edit speaks for its owner.
        const bool part = qobject_cast<QComboBox*>(field->parentWidget()) ||
                          qobject_cast<QAbstractSpinBox*>(field->parentWidget());
        if (input && !part && !table->isAncestorOf(field)) {
            EXPECT_TRUE(labelled.count(field) || !field->accessibleName().isEmpty())
                << utf8(field->objectName());
        }
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->text().isEmpty()) << utf8(button->objectName());
    }
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->tableInterface(), nullptr);
    QAccessibleInterface* cell =
        reader->tableInterface()->cellAt(0, model->column_of(Column::Name));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(utf8(cell->text(QAccessible::Name)), "Anna");
}

// A result typed with a decimal point reads like all others, with a comma; the file keeps
// it as typed.
TEST_F(ClassTestWindowTest, gradedResultsShowWithADecimalCommaHoweverTheyWereTyped) {
    open(class_of({{"Anna", "28.5"}, {"Ben", "28,5"}, {"Cem", "28.3"}}));
    EXPECT_EQ(shown(0, Column::Result), "28,5");
    EXPECT_EQ(shown(1, Column::Result), "28,5");
    EXPECT_EQ(shown(2, Column::Result), "28.3");  // no result in the point step: as typed
    EXPECT_EQ(utf8(model->data(cell(0, Column::Result), Qt::EditRole).toString()), "28.5");
    EXPECT_EQ(window->test().pupils[0].result, "28.5");
}

// The panel's counts are read with their number, not only with the grade they count.
TEST_F(ClassTestWindowTest, screenReadersReadEachCountOfTheDistribution) {
    open(class_of({{"Anna", "12,5"}, {"Ben", "13"}, {"Cem", "50"}}));
    const auto spoken = [this](int grade) {
        const std::string name = "grade_" + std::to_string(grade) + "_count_label";
        QAccessibleInterface* count =
            QAccessible::queryAccessibleInterface(child<QLabel>(window.get(), name.c_str()));
        return count ? utf8(count->text(QAccessible::Name)) : std::string("(nothing)");
    };
    EXPECT_EQ(spoken(5), "Anzahl Note 5: 2");
    EXPECT_EQ(spoken(1), "Anzahl Note 1: 1");
    set_cell(2, Column::Result, "12");
    EXPECT_EQ(spoken(5), "Anzahl Note 5: 3");
    EXPECT_EQ(spoken(1), "Anzahl Note 1: 0");
}

TEST_F(ClassTestWindowTest, namesTypedIntoTheEmptyRowMakePupilsOneAfterTheOther) {
    open(class_of({}));
    table->setCurrentIndex(cell(0, Column::Name));
    table->edit(cell(0, Column::Name));
    for (const char* name : {"Anna", "Ben"}) {
        QLineEdit* field = editor();
        ASSERT_NE(field, nullptr) << name;
        QTest::keyClicks(field, QString::fromUtf8(name));
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    ASSERT_EQ(window->test().pupils.size(), 2u);
    EXPECT_EQ(window->test().pupils[1].name, "Ben");
    EXPECT_EQ(window->test().pupils[1].entry_number, 2);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_NE(editor(), nullptr);  // waiting for the third name
}

TEST_F(ClassTestWindowTest, pastedMessyListInsertsPupilsWithTheirResultsAtTheRow) {
    open(class_of({{"Zoe", "30"}}));
    QApplication::clipboard()->setText(
        QString::fromUtf8("Name\tPunkte\r\n  Anna Schmidt \t12,5\r\n\r\nBen Weiß\tfehlt\nCem\n"));
    table->setCurrentIndex(cell(0, Column::Name));
    trigger("paste_action");
    const std::vector<Pupil>& pupils = window->test().pupils;
    ASSERT_EQ(pupils.size(), 4u);
    EXPECT_EQ(pupils[0].name, "Anna Schmidt");
    EXPECT_EQ(pupils[0].result, "12,5");
    EXPECT_EQ(pupils[1].name, "Ben Weiß");
    EXPECT_EQ(pupils[1].result, "");
    EXPECT_EQ(pupils[2].name, "Cem");
    EXPECT_EQ(pupils[3].name, "Zoe");
    EXPECT_EQ(shown(0, Column::Grade), PointsGrader(50.0, load_percentage_key()).grade(12.5));
    // One step takes the whole paste back.
    window->undo_stack()->undo();
    EXPECT_EQ(window->test().pupils.size(), 1u);
}

TEST_F(ClassTestWindowTest, pastedTextTooLongForTheTableIsRefusedWholeWithTheReason) {
    open(class_of({{"Anna", "5"}}));
    const ClassTest before = window->test();
    const std::string too_long(MAX_TEXT_LENGTH + 1, 'x');
    const struct {
        Column column;
        std::string text;
        std::string reason;
    } cases[] = {
        {Column::Name, "Ben\n" + too_long + "\n",
         "In Zeile 2 steht ein Name mit mehr als 300 Zeichen."},
        {Column::Result, too_long, "In Zeile 1 steht ein Ergebnis mit mehr als 300 Zeichen."},
    };
    for (const auto& c : cases) {
        desktop.boxes.clear();
        QApplication::clipboard()->setText(QString::fromStdString(c.text));
        table->setCurrentIndex(cell(0, c.column));
        trigger("paste_action");
        EXPECT_EQ(desktop.boxes, (std::vector<FakeDesktopServices::Box>{
                                     {"error", "Fehler",
                                      "Der eingefügte Text wird nicht übernommen: " + c.reason}}));
        EXPECT_EQ(window->test(), before);
    }
    EXPECT_EQ(window->undo_stack()->count(), 0);
}

// The table would take seconds to lay out such a text after every change. Combining marks
// count one by one.
TEST_F(ClassTestWindowTest, textTooLongForACellIsRefusedWithTheReason) {
    open(class_of({{"Anna", "5"}}));
    const ClassTest before = window->test();
    std::string longest = "a";
    for (std::size_t i = 1; i < MAX_TEXT_LENGTH; ++i) {
        longest += "\u0301";
    }
    const struct {
        int row;
        Column column;
        std::string reason;
    } cases[] = {
        {0, Column::Name, "Der Name ist länger als 300 Zeichen und wird nicht übernommen."},
        {1, Column::Name, "Der Name ist länger als 300 Zeichen und wird nicht übernommen."},
        {0, Column::Result, "Das Ergebnis ist länger als 300 Zeichen und wird nicht übernommen."},
        {0, Column::Remark, "Die Bemerkung ist länger als 300 Zeichen und wird nicht übernommen."},
    };
    for (const auto& c : cases) {
        desktop.boxes.clear();
        table->setCurrentIndex(cell(c.row, c.column));
        table->edit(cell(c.row, c.column));
        QLineEdit* field = editor();
        ASSERT_NE(field, nullptr) << c.reason;
        // Pasted into the cell: the editor holds no more than a little beyond the limit.
        field->insert(QString::fromUtf8(longest + "\u0301") + QString(100000, QLatin1Char('x')));
        EXPECT_LE(field->text().size(), static_cast<int>(2 * MAX_TEXT_LENGTH + 1));
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(desktop.boxes, (std::vector<FakeDesktopServices::Box>{
                                     {"warning", "Eingabe zu lang", c.reason}}));
        EXPECT_EQ(window->test(), before);
    }
    set_cell(0, Column::Name, QString::fromUtf8(longest));
    EXPECT_EQ(window->test().pupils[0].name, longest);
}

TEST_F(ClassTestWindowTest, namesTypedIntoCellsLoseOverridesOfTheWritingDirection) {
    open(class_of({{"Anna", "5"}}));
    set_cell(0, Column::Name, QString::fromUtf8("\u202Eanna\u202C \u200Fb"));
    set_cell(1, Column::Name, QString::fromUtf8("\u2067Ben\u2069"));
    EXPECT_EQ(each_pupil(&Pupil::name), (std::vector<std::string>{"anna \u200Fb", "Ben"}));
}

TEST_F(ClassTestWindowTest, headFieldsTakeNoTextLongerThanATestKeeps) {
    open(class_of({}));
    for (const char* name : {"subject_field", "class_field"}) {
        auto* field = child<QLineEdit>(window.get(), name);
        type_into(field, QString(static_cast<int>(MAX_TEXT_LENGTH) + 1, QLatin1Char('x')));
        field->selectAll();
        field->insert(QString(static_cast<int>(MAX_TEXT_LENGTH) + 1, QLatin1Char('y')));
    }
    const std::string longest(MAX_TEXT_LENGTH, 'x');
    EXPECT_EQ(window->test().head.subject, longest);
    EXPECT_EQ(window->test().head.class_name, longest);
}

TEST_F(ClassTestWindowTest, theCellBeingWorkedInStaysWithItsRowWhenPupilsComeBeforeIt) {
    const auto names = [this] { return each_pupil(&Pupil::name); };
    open(class_of({{"Anna", ""}}));
    // Pasted onto the empty row: Delete afterwards removes no one.
    table->setCurrentIndex(cell(1, Column::Name));
    QApplication::clipboard()->setText(QStringLiteral("Ben\nCarl\n"));
    trigger("paste_action");
    trigger("remove_pupils_action");
    EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Ben", "Carl"}));
    // Imported while on the empty row: the next name typed is a new pupil.
    write_file(home() / "liste.txt", "Dora\nEmil\n");
    desktop.files.push_back(home() / "liste.txt");
    trigger("import_list_action");
    EXPECT_EQ(table->currentIndex().row(), model->pupil_rows());
    ASSERT_TRUE(model->setData(table->currentIndex(), QStringLiteral("Fritz")));
    EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Ben", "Carl", "Dora", "Emil", "Fritz"}));
    // A name typed into the empty row stays current in the row it became.
    EXPECT_EQ(table->currentIndex().row(), 5);
    // Two pupils apart from each other go and come back: the cell stays on Emil.
    table->setCurrentIndex(cell(4, Column::Result));
    ClassTest without = window->test();
    without.pupils.erase(without.pupils.begin() + 3);
    without.pupils.erase(without.pupils.begin() + 1);
    model->set_test(without);
    EXPECT_EQ(table->currentIndex().row(), 2);
    model->set_test(window->test());
    EXPECT_EQ(table->currentIndex().row(), 4);
}

TEST_F(ClassTestWindowTest, pastedColumnOfResultsKeepsEachResultWithItsPupil) {
    open(class_of({{"Anna", "5"}, {"Ben", "7"}, {"Cem", ""}, {"Dana", "9"}}));
    QApplication::clipboard()->setText(QStringLiteral("12\r\n\r\n30\r\n"));
    table->setCurrentIndex(cell(0, Column::Result));
    trigger("paste_action");
    EXPECT_EQ(each_pupil(&Pupil::result), (std::vector<std::string>{"12", "", "30", "9"}));
    EXPECT_EQ(window->undo_stack()->count(), 1);
}

TEST_F(ClassTestWindowTest, everyKindOfEditUndoesAndRedoesStepByStep) {
    open(class_of({{"Cem", "20"}, {"Anna", "45"}}));
    const std::vector<std::function<void()>> edits = {
        [&] { set_cell(0, Column::Result, "21,5"); },
        [&] { set_cell(2, Column::Name, "Ben"); },
        [&] { ASSERT_TRUE(model->setData(cell(1, Column::Absent), Qt::Checked, Qt::CheckStateRole)); },
        [&] { set_cell(0, Column::Remark, "krank nachgeschrieben"); },
        [&] { type_into(child<QLineEdit>(window.get(), "subject_field"), "Brüche"); },
        [&] { type_into(child<QLineEdit>(window.get(), "max_points_field"), "40"); },
        [&] { type_into(child<QLineEdit>(window.get(), "key_value_2_field"), "75"); },
        [&] { trigger("sort_by_name_action"); },
        [&] {
            table->setCurrentIndex(cell(1, Column::Name));
            trigger("remove_pupils_action");
        },
    };
    std::vector<ClassTest> states = {window->test()};
    for (const auto& edit : edits) {
        edit();
        ASSERT_NE(window->test(), states.back()) << "edit " << states.size() << " changed nothing";
        states.push_back(window->test());
    }
    EXPECT_EQ(states.back().head.max_points, 40.0);
    EXPECT_EQ(states.back().key.name, "Angepasst");
    EXPECT_EQ(states.back().pupils.size(), 2u);
    // Typing "Brüche" and "75" were one step each.
    EXPECT_EQ(window->undo_stack()->count(), static_cast<int>(edits.size()));
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        window->undo_stack()->undo();
        EXPECT_EQ(window->test(), states[i - 1]) << "undo to " << i - 1;
    }
    EXPECT_EQ(text_of(child<QLineEdit>(window.get(), "subject_field")), "Bruchrechnen");
    for (std::size_t i = 1; i < states.size(); ++i) {
        window->undo_stack()->redo();
        EXPECT_EQ(window->test(), states[i]) << "redo to " << i;
    }
    EXPECT_EQ(shown(0, Column::Name), "Anna");
}

// A key value in place: one that breaks the order is refused with the reason beside the
// key and grades nothing; a good one re-grades the table at once.
TEST_F(ClassTestWindowTest, keyValuesTypedInPlaceRegradeAtOnceOrAreRefused) {
    open(class_of({{"Anna", "45"}}));
    const TestKey before = window->test().key;
    const std::string grade_before = shown(0, Column::Grade);
    auto* second = child<QLineEdit>(window.get(), "key_value_2_field");

    type_into(second, "99");  // above the 1's limit
    EXPECT_FALSE(text_of(child<QLabel>(window.get(), "key_problem_label")).empty());
    EXPECT_EQ(window->test().key, before);
    EXPECT_EQ(shown(0, Column::Grade), grade_before);

    type_into(second, "92");
    PercentageKey changed = before.percentages;
    changed[2] = 92.0;
    const std::string expected = PointsGrader(50.0, changed).grade(45.0);
    ASSERT_NE(expected, PointsGrader(50.0, before.percentages).grade(45.0));
    EXPECT_EQ(text_of(child<QLabel>(window.get(), "key_problem_label")), "");
    EXPECT_EQ(window->test().key.name, "Angepasst");
    EXPECT_EQ(window->test().key.percentages, changed);
    // The grade, perhaps followed by a near miss in brackets.
    const std::string grade = shown(0, Column::Grade);
    EXPECT_EQ(grade.substr(0, grade.find(' ')), expected);
}

TEST_F(ClassTestWindowTest, changesAreWrittenOneSecondAfterTheFirstOneAndTheStarGoes) {
    const ClassTest opened = class_of({{"Anna", ""}, {"Ben", ""}});
    open(opened);
    set_cell(0, Column::Result, "40");
    EXPECT_EQ(title(), "Bruchrechnen 6b – Klassenarbeit*");
    timers->advance(600);
    set_cell(1, Column::Result, "35");  // rides along; the second does not wait longer
    EXPECT_EQ(read_class_test(file), opened);
    timers->advance(400);
    EXPECT_EQ(read_class_test(file), window->test());
    EXPECT_EQ(window->test().pupils[1].result, "35");
    EXPECT_EQ(title(), "Bruchrechnen 6b – Klassenarbeit");
    EXPECT_EQ(timers->pending(), 0u);
}

TEST_F(ClassTestWindowTest, closingWritesWhatIsPending) {
    open(class_of({{"Anna", ""}}));
    set_cell(0, Column::Result, "40");
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read_class_test(file).pupils[0].result, "40");
}

TEST_F(ClassTestWindowTest, failedWriteKeepsTheEditsTellsOnceAndTriesAgainOnTheNextChange) {
    // A regular file where the folder of the test should be.
    write_file(home() / "blocked", "");
    open(class_of({{"Anna", ""}}), home() / "blocked" / "arbeit.zkl");
    set_cell(0, Column::Result, "40");
    timers->advance(1000);
    set_cell(0, Column::Result, "41");
    timers->advance(1000);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, "error");
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_NE(desktop.boxes[0].text.find("arbeit.zkl"), std::string::npos) << desktop.boxes[0].text;
    EXPECT_EQ(window->test().pupils[0].result, "41");
    EXPECT_TRUE(window->write_pending());
    EXPECT_EQ(title().back(), '*');

    fs::remove(home() / "blocked");
    fs::create_directory(home() / "blocked");
    set_cell(0, Column::Result, "42");
    timers->advance(1000);
    EXPECT_EQ(read_class_test(file).pupils[0].result, "42");
    EXPECT_FALSE(window->write_pending());
    EXPECT_EQ(desktop.boxes.size(), 1u);
}

TEST_F(ClassTestWindowTest, closingWithAWriteThatFailsAsksAndStaysOpenOnNo) {
    write_file(home() / "blocked", "");
    open(class_of({{"Anna", ""}}), home() / "blocked" / "arbeit.zkl");
    set_cell(0, Column::Result, "40");
    EXPECT_FALSE(window->close());  // the unscripted question says no
    EXPECT_EQ(desktop.boxes.back().kind, "yes_no");
    desktop.answers.push_back(true);
    EXPECT_TRUE(window->close());
}

TEST_F(ClassTestWindowTest, transferAppendsRowsAsSingleCalculationsAndAsksTheSecondTime) {
    ClassTest test = class_of({{"Anna", "12,5"}, {"", "40"}, {"Cem", "12,3"}, {"Dana", "30"}});
    test.head.subject.clear();  // "-" then, as in a single calculation
    test.pupils[3].absent = true;
    open(test);
    trigger("transfer_action");
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes.back().text, "2 Ergebnisse wurden in die Ergebnistabelle übernommen.");
    EXPECT_EQ(window->test().transferred_at, (TimeStamp{2025, 3, 7, 14, 5, 3}));
    timers->advance(1000);
    EXPECT_EQ(read_class_test(file).transferred_at, window->test().transferred_at);

    // The same two results calculated one by one in the points view's way.
    Settings single(path_to_utf8(home() / "einzeln"), path_to_utf8(home() / "einzeln"));
    const PointsGrader grader(50.0, load_percentage_key());
    for (const auto& [name, points] : {std::pair{"Anna", 12.5}, std::pair{"-", 40.0}}) {
        const std::string grade = grader.grade(points);
        const std::string description = grade_description(grade);
        append_points_row(single, {name, "-", points, grade, description});
    }
    const std::string transferred = read_file(points_log());
    EXPECT_EQ(transferred, read_file(home() / "einzeln" / "noten_export.csv"));
    // And so the overview has them.
    std::vector<TornRow> torn;
    const auto combined = read_combined_rows(settings, torn);
    ASSERT_EQ(combined.size(), 2u);
    EXPECT_EQ(combined[0].name, "Anna");
    EXPECT_EQ(combined[0].grade, grader.grade(12.5));
    EXPECT_EQ(combined[1].name, "-");

    // The second time asks first; no keeps the log as it is.
    trigger("transfer_action");
    EXPECT_EQ(desktop.boxes.back().kind, "yes_no");
    EXPECT_EQ(desktop.boxes.back().text,
              "Diese Klassenarbeit wurde am 07.03.2025 14:05 bereits übernommen. Noch einmal "
              "übernehmen?");
    EXPECT_EQ(read_file(points_log()), transferred);
}

TEST_F(ClassTestWindowTest, transferMessagesCountTheRowsAndSayThatAFailedOneCanBeRepeated) {
    open(class_of({{"Anna", "12,5"}, {"Ben", "40"}}));
    fs::create_directories(points_log());  // a folder where the log should be
    trigger("transfer_action");
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes.back().title, "Fehler");
    const std::string& text = desktop.boxes.back().text;
    EXPECT_EQ(text.rfind("Keines der 2 Ergebnisse wurde in die Ergebnistabelle übernommen. "
                         "Beim Schreiben ist ein Fehler aufgetreten:\nDie Datei „",
                         0),
              0u)
        << text;
    EXPECT_TRUE(text.ends_with(
        "\n\nWeil nichts davon in der Ergebnistabelle steht, kannst du das Übernehmen später "
        "gefahrlos noch einmal versuchen, zum Beispiel wenn wieder Platz auf der Festplatte "
        "ist. Kein Ergebnis kommt dann doppelt hinein."))
        << text;
    EXPECT_FALSE(window->test().transferred_at);

    // One result is one.
    fs::remove_all(points_log());
    open(class_of({{"Anna", "12,5"}}));
    trigger("transfer_action");
    EXPECT_EQ(desktop.boxes.back().text, "1 Ergebnis wurde in die Ergebnistabelle übernommen.");

    // A folder name of any length leaves the box a few lines long.
    settings = Settings(path_to_utf8(home() / std::string(300, 'x')), settings.pdf_folder());
    open(class_of({{"Anna", "12,5"}}));
    trigger("transfer_action");
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes.back().text.rfind("Das Ergebnis wurde nicht", 0), 0u);
    EXPECT_LT(desktop.boxes.back().text.size(), 800u);
    EXPECT_NE(desktop.boxes.back().text.find("…"), std::string::npos);
}

// Killed right after the rows went into the log, the program must not leave a test file
// that does not know it: the next transfer would write every row again without asking.
TEST_F(ClassTestWindowTest, transferIsInTheTestFileAsSoonAsItsRowsAreInTheLog) {
    open(class_of({{"Anna", "12,5"}}));
    trigger("transfer_action");
    ASSERT_TRUE(window->test().transferred_at);
    EXPECT_EQ(read_class_test(file).transferred_at, window->test().transferred_at);
}

TEST_F(ClassTestWindowTest, aResultTypedWithoutReturnGoesAlongWithTheNextActionOnTheTest) {
    const auto ben = [this] {
        for (const Pupil& pupil : window->test().pupils) {
            if (pupil.name == "Ben") {
                return pupil.result;
            }
        }
        return std::string("no Ben");
    };
    for (const char* action : {"transfer_action", "sort_by_result_action", "undo_action"}) {
        open(class_of({{"Anna", "40"}, {"Ben", ""}}));
        set_cell(0, Column::Remark, "nachgeschrieben");  // something to undo
        table->setCurrentIndex(cell(1, Column::Result));
        table->edit(cell(1, Column::Result));
        ASSERT_NE(editor(), nullptr);
        QTest::keyClicks(editor(), "33");
        trigger(action);
        if (std::string(action) == "undo_action") {
            // The typed result was a step of its own, and that step was undone.
            EXPECT_EQ(ben(), "");
            window->undo_stack()->redo();
        }
        EXPECT_EQ(ben(), "33") << action;
        EXPECT_EQ(editor(), nullptr) << action;
    }
    EXPECT_EQ(desktop.boxes.front().text, "2 Ergebnisse wurden in die Ergebnistabelle übernommen.");
}

TEST_F(ClassTestWindowTest, headShowsTheFieldsOfItsKindAndKeepsTheLastMaximumThatWasANumber) {
    open(class_of({{"Anna", "20"}}));
    auto* max_points = child<QLineEdit>(window.get(), "max_points_field");
    type_into(max_points, "4x");
    // "4" was the last text that was a number.
    EXPECT_EQ(window->test().head.max_points, 4.0);
    EXPECT_EQ(text_of(max_points), "4x");
    EXPECT_FALSE(max_points->toolTip().isEmpty());
    type_into(max_points, "40");
    EXPECT_EQ(window->test().head.max_points, 40.0);
    EXPECT_TRUE(max_points->toolTip().isEmpty());

    auto* kind = child<QComboBox>(window.get(), "kind_box");
    auto* dictation_kind = child<QComboBox>(window.get(), "dictation_kind_box");
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(window->test().head.kind, TestKind::Dictation);
    // The points key's name is no name for the error limits.
    EXPECT_EQ(window->test().key.name, "Eigene Notengrenzen");
    EXPECT_FALSE(max_points->isVisible());
    EXPECT_TRUE(dictation_kind->isVisible());
    QTest::keyClick(dictation_kind, Qt::Key_Down);
    EXPECT_EQ(window->test().head.dictation_kind, utf8(dictation_kind->itemText(1)));
    window->undo_stack()->undo();
    window->undo_stack()->undo();
    EXPECT_EQ(window->test().head.kind, TestKind::Points);
    EXPECT_EQ(window->test().key.name, "Eigener Schlüssel");
    EXPECT_TRUE(max_points->isVisible());
    EXPECT_FALSE(dictation_kind->isVisible());
    EXPECT_EQ(text_of(max_points), "40");
}

TEST_F(ClassTestWindowTest, windowAndPointsViewAgreeOnEveryGrade) {
    open(class_of({{"Anna", ""}}));
    auto* view = new PointsView(content.get(), settings, desktop);
    auto* max_points = child<QLineEdit>(view, "max_points_field");
    auto* points = child<QLineEdit>(view, "points_field");
    type_into(max_points, "40");
    type_into(child<QLineEdit>(window.get(), "max_points_field"), "40");
    for (const char* result : {"40", "39", "31,5", "26", "19,5", "8", "0"}) {
        set_cell(0, Column::Result, QString::fromUtf8(result));
        type_into(points, QString::fromUtf8(result));
        press_return(points);
        EXPECT_EQ(shown(0, Column::Description), text_of(child<QLabel>(view, "grade_label")))
            << result;
    }
    // The share is cut, as on the slips: 31,5 of 40 is 78,75 %.
    set_cell(0, Column::Result, "31,5");
    EXPECT_EQ(shown(0, Column::Percent), "78,7 %");
}

TEST_F(ClassTestWindowTest, namesComeFromAClassListOrAnEarlierTestAsOneStepEach) {
    open(class_of({{"Anna", "12"}}));
    write_file(home() / "liste.csv", "\xEF\xBB\xBFName;Vorname\r\nBecker;Ben\r\n\r\nWei\xC3\x9F;Cem\r\n");
    write_class_test(home() / "frueher.zkl", class_of({{" Dana ", "3"}, {"", "4"}}));
    desktop.files = {home() / "liste.csv", home() / "frueher.zkl"};
    trigger("import_list_action");
    trigger("names_from_test_action");
    std::vector<std::string> names;
    for (const Pupil& pupil : window->test().pupils) {
        names.push_back(pupil.name);
        EXPECT_EQ(pupil.result, pupil.name == "Anna" ? "12" : "");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Anna", "Becker", "Weiß", "Dana"}));
    window->undo_stack()->undo();
    EXPECT_EQ(window->test().pupils.size(), 3u);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ClassTestWindowTest, keySavedAsTemplateAsksBeforeReplacingOne) {
    open(class_of({{"Anna", "12"}}));
    type_into(child<QLineEdit>(window.get(), "key_value_1_field"), "95");
    desktop.texts = {std::string(" Meine Arbeit "), std::string("Meine Arbeit")};
    trigger("save_template_action");
    ASSERT_TRUE(template_exists("Meine Arbeit", TestKind::Points));
    EXPECT_EQ(window->test().key.name, "Meine Arbeit");
    EXPECT_EQ(child<QComboBox>(window.get(), "key_preset_box")->currentText(), "Meine Arbeit");

    type_into(child<QLineEdit>(window.get(), "key_value_1_field"), "96");
    trigger("save_template_action");  // the unscripted question keeps the old template
    EXPECT_EQ(desktop.boxes.back().kind, "yes_no");
    EXPECT_EQ(desktop.boxes.back().text, "Die Vorlage „Meine Arbeit“ gibt es schon. Ersetzen?");
    for (const KeyPreset& preset : key_presets(TestKind::Points)) {
        if (preset.name == "Meine Arbeit") {
            EXPECT_EQ(preset.key.percentages.at(1), 95.0);
        }
    }
}

class ClassTestWindowsTest : public ViewTest {
protected:
    // Writes a class with `pupil` to `name` in the home folder and opens it in `windows`.
    ClassTestWindow* open_written(ClassTestWindows& windows, const std::string& name,
                                  const char* pupil) {
        write_class_test(home() / name, class_of({{pupil, "12"}}));
        return windows.open_file(home() / name);
    }
    // Types `result` for the first pupil, as the teacher would, and lets the autosave run.
    void type_first_result(ClassTestWindow* window, const char* result) {
        auto* model = dynamic_cast<ClassTestTableModel*>(
            child<QTableView>(window, "class_test_table")->model());
        model->setData(model->index(0, model->column_of(Column::Result)), result);
        timers->advance(1000);
    }
    static std::string title_of(const ClassTestWindow* window) {
        return utf8(window->windowTitle());
    }
    static fs::path lock_of(const std::string& name) { return home() / ("." + name + ".lock"); }
    // What the second of two programs says when it opens a test that the first has open.
    static std::string open_elsewhere_notice(const fs::path& file, const std::string& where) {
        return "Die Klassenarbeit „" + path_to_utf8(file) + "“ ist " + where +
               " geöffnet. Damit dort keine Änderung verloren geht, wird sie hier nur zum "
               "Ansehen geöffnet. Mit „Speichern unter …“ lässt sich eine Kopie anlegen, die "
               "bearbeitet werden kann.";
    }
};

// Named pipes and device links in a folder are POSIX matters.
#ifndef _WIN32
TEST_F(ClassTestWindowsTest, pipeOrEndlessDeviceIsRefusedAtOnceWhereverAFileIsRead) {
    // The templates of the key, read when a window opens.
    fs::create_directories(key_templates_file().parent_path());
    fs::rename(test::make_special_files(key_templates_file().parent_path(), "").at(0),
               key_templates_file());
    ClassTestWindows windows(settings, desktop);
    ClassTestWindow* window = open_written(windows, "arbeit.zkl", "Anna");
    ASSERT_NE(window, nullptr);
    const std::vector<fs::path> specials = test::make_special_files(home(), ".zkl");
    ASSERT_FALSE(specials.empty());
    for (const fs::path& special : specials) {
        const std::string name = path_to_utf8(special);
        const std::string not_a_test =
            "Die Klassenarbeit „" + name + "“ kann nicht geöffnet werden: Das ist keine "
            "gewöhnliche Datei.";
        desktop.boxes.clear();
        // Handed over by a second start, taken as a class list, or as an earlier test.
        EXPECT_EQ(windows.open_file(special), nullptr);
        desktop.files = {special, special};
        child<QAction>(window, "import_list_action")->trigger();
        child<QAction>(window, "names_from_test_action")->trigger();
        EXPECT_EQ(desktop.boxes,
                  (std::vector<Box>{{"error", "Fehler", not_a_test},
                                    {"error", "Fehler",
                                     "Die Datei „" + name +
                                         "“ ist keine gewöhnliche Datei und wird deshalb nicht "
                                         "gelesen."},
                                    {"error", "Fehler", not_a_test}}));
    }
    EXPECT_EQ(window->test().pupils.size(), 1u);
}
#endif

TEST_F(ClassTestWindowsTest, readOnlyFileIsOnlyShownAndSaveAsMakesAnEditableCopy) {
    const fs::path file = home() / "arbeit.zkl";
    write_class_test(file, class_of({{"Anna", "12"}}));
#ifdef _WIN32
    // Windows knows a read-only file, which reads back as readable for everyone.
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
#else
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read;
#endif
    fs::permissions(file, read_only);
    const std::string bytes = read_file(file);
    ClassTestWindows windows(settings, desktop);
    ClassTestWindow* window = windows.open_file(file);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(desktop.boxes,
              (std::vector<Box>{{"information", "Nur zum Ansehen",
                                 "Die Klassenarbeit „" + path_to_utf8(file) +
                                     "“ ist schreibgeschützt und wird deshalb nur zum Ansehen "
                                     "geöffnet. Mit „Speichern unter …“ lässt sich eine Kopie "
                                     "anlegen, die bearbeitet werden kann."}}));
    EXPECT_EQ(title_of(window), "Bruchrechnen 6b – Klassenarbeit (schreibgeschützt)");
    // Nothing changes the test, and the transfer, which would note itself in it, is off.
    type_first_result(window, "40");
    for (const char* action : {"paste_action", "sort_by_name_action", "transfer_action"}) {
        EXPECT_FALSE(child<QAction>(window, action)->isEnabled()) << action;
    }
    EXPECT_TRUE(child<QLineEdit>(window, "subject_field")->isReadOnly());
    EXPECT_EQ(window->test().pupils[0].result, "12");
    EXPECT_EQ(read_file(file), bytes);

    desktop.files.push_back(home() / "kopie");
    child<QAction>(window, "save_as_action")->trigger();
    EXPECT_EQ(window->file(), home() / "kopie.zkl");
    EXPECT_EQ(title_of(window), "Bruchrechnen 6b – Klassenarbeit");
    EXPECT_TRUE(child<QAction>(window, "transfer_action")->isEnabled());
    type_first_result(window, "40");
    EXPECT_EQ(read_class_test(home() / "kopie.zkl").pupils[0].result, "40");
    EXPECT_EQ(read_file(file), bytes);
    EXPECT_EQ(fs::status(file).permissions(), read_only);
}

TEST_F(ClassTestWindowsTest, aTestOpenInAnotherProgramIsOnlyShownThereSoNoEditIsLost) {
    const fs::path file = home() / "arbeit.zkl";
    auto first = std::make_unique<ClassTestWindows>(settings, desktop);
    ClassTestWindow* editing = open_written(*first, "arbeit.zkl", "Anna");
    ASSERT_NE(editing, nullptr);
    ClassTestWindows second(settings, desktop);
    ClassTestWindow* looking = second.open_file(file);
    ASSERT_NE(looking, nullptr);
    EXPECT_EQ(desktop.boxes,
              (std::vector<Box>{{"information", "Nur zum Ansehen",
                                 open_elsewhere_notice(
                                     file, "in einem anderen Zensomat auf diesem Computer")}}));
    EXPECT_EQ(title_of(looking), "Bruchrechnen 6b – Klassenarbeit (schreibgeschützt)");
    type_first_result(editing, "40");
    type_first_result(looking, "41");
    first.reset();
    EXPECT_EQ(read_class_test(file).pupils[0].result, "40");
    EXPECT_FALSE(fs::exists(lock_of("arbeit.zkl")));
}

TEST_F(ClassTestWindowsTest, aLockIsJudgedByItsHolderNeverByItsAge) {
    const fs::path file = home() / "arbeit.zkl";
    const std::string this_computer = utf8(lock_computer_name());
    // Only the teacher can know that a program elsewhere is gone.
    const std::string gone = "\n\nIst sie dort nicht mehr geöffnet, etwa nach einem Absturz, "
                             "kann die Sperrdatei „" +
                             path_to_utf8(lock_of("arbeit.zkl")) +
                             "“ gelöscht werden; danach lässt sie sich wieder bearbeiten.";
    struct Case {
        const char* name;
        std::function<void()> leave_lock;
        std::string notice;  // empty: the test opens for editing
    };
    std::vector<Case> cases = {
        // Left by a program that was killed: no process has that id.
        {"killed here",
         [&] { write_file(lock_of("arbeit.zkl"), "999999999\nzensomat\n" + this_computer + "\n"); },
         ""},
        {"open on another computer for days",
         [&] {
             write_file(lock_of("arbeit.zkl"), "4242\nzensomat\nlehrerzimmer-3\n");
             fs::last_write_time(lock_of("arbeit.zkl"),
                                 fs::file_time_type::clock::now() - std::chrono::hours(72));
         },
         open_elsewhere_notice(file, "in Zensomat auf dem Computer „lehrerzimmer-3“") + gone},
    };
#ifndef _WIN32
    // A named pipe in its place would hold up whoever reads it.
    cases.push_back({"not a lock file",
                     [&] {
                         fs::rename(test::make_special_files(home(), ".lock").at(0),
                                    lock_of("arbeit.zkl"));
                     },
                     open_elsewhere_notice(file, "in einem anderen Zensomat") + gone});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(lock_of("arbeit.zkl"));
        write_class_test(file, class_of({{"Anna", "12"}}));
        c.leave_lock();
        desktop.boxes.clear();
        ClassTestWindows windows(settings, desktop);
        ClassTestWindow* window = windows.open_file(file);
        ASSERT_NE(window, nullptr);
        type_first_result(window, "40");
        if (c.notice.empty()) {
            EXPECT_TRUE(desktop.boxes.empty());
            EXPECT_EQ(read_class_test(file).pupils[0].result, "40");
        } else {
            EXPECT_EQ(desktop.boxes,
                      (std::vector<Box>{{"information", "Nur zum Ansehen", c.notice}}));
            EXPECT_EQ(read_class_test(file).pupils[0].result, "12");
        }
    }
}

TEST_F(ClassTestWindowsTest, theLockGoesWithSaveAsAndWithTheWindow) {
    ClassTestWindows windows(settings, desktop);
    ClassTestWindow* window = windows.open_new();
    auto* model = dynamic_cast<ClassTestTableModel*>(
        child<QTableView>(window, "class_test_table")->model());
    ASSERT_TRUE(model->setData(model->index(0, model->column_of(Column::Name)), "Anna"));
    ASSERT_TRUE(window->file());
    const fs::path first_lock =
        window->file()->parent_path() / ("." + path_to_utf8(window->file()->filename()) + ".lock");
    EXPECT_TRUE(fs::exists(first_lock));
#ifndef _WIN32
    // The new test's file is its teacher's alone, as any file with pupils' names.
    EXPECT_EQ(fs::status(*window->file()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
#endif

    desktop.files.push_back(home() / "neu");
    child<QAction>(window, "save_as_action")->trigger();
    EXPECT_FALSE(fs::exists(first_lock));
    EXPECT_TRUE(fs::exists(lock_of("neu.zkl")));
    // Another program now finds the test where it went.
    ClassTestWindows other(settings, desktop);
    ClassTestWindow* looking = other.open_file(home() / "neu.zkl");
    ASSERT_NE(looking, nullptr);
    EXPECT_EQ(title_of(looking), "Neue Klassenarbeit – Klassenarbeit (schreibgeschützt)");

    EXPECT_TRUE(windows.close_all());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fs::exists(lock_of("neu.zkl")));
}

TEST_F(ClassTestWindowsTest, aFileOpensInOneWindowWhateverItsSpelling) {
    ClassTestWindows windows(settings, desktop);
    ClassTestWindow* first = open_written(windows, "arbeit.zkl", "Anna");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->test().pupils[0].name, "Anna");
    EXPECT_EQ(windows.open_file(home() / "." / "arbeit.zkl"), first);
    EXPECT_EQ(windows.windows().size(), 1u);
    EXPECT_TRUE(windows.close_all());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows.windows().empty());
}

TEST_F(ClassTestWindowsTest, refusedFileIsNamedWithItsReasonAndLeftUntouched) {
    const std::string newer = class_test_text(class_of({{"Anna", "12"}}));
    const std::string format_2 =
        std::string(newer).replace(newer.find("\"format\": 1"), 11, "\"format\": 2");
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"newer", format_2, "mit einer neueren Version von Zensomat gespeichert (Format 2)"},
        {"foreign", "{\"format\": 1}", "keine Zensomat-Klassenarbeit"},
        {"damaged", newer.substr(0, newer.size() / 2), "beschädigt"},
        // An empty class in front of the real one: opened, the next edit would write it.
        {"repeated",
         std::string(newer).replace(newer.find("\"pupils\""), 0, "\"pupils\": [],\n  "),
         "beschädigt: „pupils“ kommt mehrfach vor."},
    };
    ClassTestWindows windows(settings, desktop);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = home() / (std::string(c.name) + ".zkl");
        write_file(file, c.bytes);
        desktop.boxes.clear();
        EXPECT_EQ(windows.open_file(file), nullptr);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].title, "Fehler");
        EXPECT_EQ(desktop.boxes[0].text.rfind("Die Klassenarbeit „" + path_to_utf8(file) +
                                                  "“ kann nicht geöffnet werden: ",
                                              0),
                  0u)
            << desktop.boxes[0].text;
        EXPECT_NE(desktop.boxes[0].text.find(c.reason), std::string::npos) << desktop.boxes[0].text;
        EXPECT_EQ(read_file(file), c.bytes);
    }
    EXPECT_TRUE(windows.windows().empty());
}

TEST_F(ClassTestWindowsTest, newTestGetsItsFileWithItsFirstPupil) {
    ClassTestWindows windows(settings, desktop);
    ClassTestWindow* window = windows.open_new();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->test().head.date, (CalendarDate{2025, 3, 7}));
    EXPECT_EQ(window->test().key.name, "Eigener Schlüssel");
    EXPECT_FALSE(window->file());
    auto* model = dynamic_cast<ClassTestTableModel*>(
        child<QTableView>(window, "class_test_table")->model());
    ASSERT_TRUE(model->setData(model->index(0, model->column_of(Column::Name)), "Anna"));
    ASSERT_TRUE(window->file());
    EXPECT_EQ(window->file()->parent_path(), csv_dir());
    EXPECT_EQ(read_class_test(*window->file()), window->test());
    EXPECT_EQ(windows.window_for(*window->file()), window);
    EXPECT_FALSE(window->write_pending());
}

TEST_F(ClassTestWindowsTest, saveAsMovesTheFile) {
    const fs::path file = home() / "arbeit.zkl";
    ClassTestWindows windows(settings, desktop);
    ClassTestWindow* window = open_written(windows, "arbeit.zkl", "Anna");
    ASSERT_NE(window, nullptr);
    desktop.files.push_back(home() / "neu");
    child<QAction>(window, "save_as_action")->trigger();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(window->file(), home() / "neu.zkl");
    EXPECT_EQ(read_class_test(home() / "neu.zkl"), window->test());
    EXPECT_EQ(windows.window_for(home() / "neu.zkl"), window);
}

TEST_F(ClassTestWindowsTest, saveAsAsksBeforeReplacingTheFileThatTheAddedEndingNames) {
    const fs::path other = home() / "mathe.zkl";
    write_class_test(other, class_of({{"Cem", "30"}}));
    const std::string other_bytes = read_file(other);
    ClassTestWindows windows(settings, desktop);
    ClassTestWindow* window = open_written(windows, "deutsch.zkl", "Anna");
    ASSERT_NE(window, nullptr);
    const auto save_as_mathe = [&](bool replace) {
        desktop.boxes.clear();
        desktop.answers.push_back(replace);
        desktop.files.push_back(home() / "mathe");
        child<QAction>(window, "save_as_action")->trigger();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text,
                  "Die Datei „" + path_to_utf8(other) + "“ gibt es schon. Ersetzen?");
    };
    save_as_mathe(false);
    EXPECT_EQ(read_file(other), other_bytes);
    EXPECT_EQ(window->file(), home() / "deutsch.zkl");
    save_as_mathe(true);
    EXPECT_EQ(read_class_test(other), window->test());
    EXPECT_EQ(window->file(), other);
    EXPECT_FALSE(fs::exists(home() / "deutsch.zkl"));
}

TEST_F(ClassTestWindowsTest, saveAsRefusesAFileThatAnotherWindowHasOpen) {
    const fs::path first_file = home() / "erste.zkl";
    const fs::path second_file = home() / "zweite.zkl";
    ClassTestWindows windows(settings, desktop);
    ClassTestWindow* first = open_written(windows, "erste.zkl", "Anna");
    ClassTestWindow* second = open_written(windows, "zweite.zkl", "Ben");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::string second_bytes = read_file(second_file);
    desktop.boxes.clear();
    // Spelled another way and without its ending, it is still the second window's file.
    desktop.files.push_back(home() / "." / "zweite");
    child<QAction>(first, "save_as_action")->trigger();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].title, "Speichern unter");
    EXPECT_NE(desktop.boxes[0].text.find("ist in einem anderen Fenster geöffnet"),
              std::string::npos)
        << desktop.boxes[0].text;
    EXPECT_EQ(read_file(second_file), second_bytes);
    EXPECT_EQ(first->file(), first_file);
    EXPECT_TRUE(fs::exists(first_file));
    // Its own file is no other window's: saving onto it stays possible.
    desktop.boxes.clear();
    desktop.files.push_back(first_file);
    child<QAction>(first, "save_as_action")->trigger();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(read_class_test(first_file), first->test());
}

}  // namespace
}  // namespace zensomat::test
