#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "classtest/class_test_file.hpp"
#include "classtest/key_presets.hpp"
#include "common/file_io.hpp"
#include "common/program_folders.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/classtest/class_test_table_model.hpp"
#include "ui/classtest/class_test_window.hpp"
#include "ui/classtest/class_test_windows.hpp"
#include "ui/dialogs/changelog_window.hpp"
#include "ui/dialogs/distribution_window.hpp"
#include "ui/modes/dictation_view.hpp"
#include "ui/modes/main_view.hpp"
#include "ui/modes/points_view.hpp"
#include "ui/start/app.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

class MainWindowTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        root = std::make_unique<QMainWindow>();
        start_app(root.get(), settings, desktop);
        main_view = root->findChild<MainView*>();
        ASSERT_NE(main_view, nullptr);
    }
    void TearDown() override {
        root.reset();
        ViewTest::TearDown();
    }
    void click(const char* name) {
        QTest::mouseClick(child<QPushButton>(root.get(), name), Qt::LeftButton);
    }

    std::unique_ptr<QMainWindow> root;
    MainView* main_view = nullptr;
};

TEST_F(MainWindowTest, showsTitleMenuHeaderAndStartText) {
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->windowTitle(),
              QStringLiteral("Zensomat - Kreidora  –  v" ZENSOMAT_PROJECT_VERSION));
    const auto menus = root->menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(menu_texts(menus[0]->menu()), (std::vector<std::string>{"Speicherorte (CSV / PDF)…"}));
    EXPECT_EQ(child<QPushButton>(root.get(), "points_mode_button")->text(),
              QStringLiteral("Lernzielkontrolle (Punkte)"));
    EXPECT_EQ(child<QPushButton>(root.get(), "dictation_mode_button")->text(), QStringLiteral("Diktat (Fehler)"));
    EXPECT_EQ(text_of(child<QLabel>(root.get(), "start_title")), "Bitte Modus wählen:");
    EXPECT_EQ(text_of(child<QLabel>(root.get(), "start_modes")),
              "• Lernzielkontrolle: Bewertung nach Punkten\n• Diktat: Bewertung nach Fehlerzahl");
    EXPECT_NE(root->findChild<QLabel*>("header_logo"), nullptr);
}

TEST_F(MainWindowTest, updateCheckIsScheduledOnce3000msLater) {
    ASSERT_EQ(timers->pending(), 1u);
    EXPECT_EQ(timers->next_due(), 3000);
    // Not run here: it would ask the real update server.
}

TEST_F(MainWindowTest, modeButtonsAlwaysBuildAFreshView) {
    click("points_mode_button");
    QPointer<PointsView> first = root->findChild<PointsView*>();
    ASSERT_FALSE(first.isNull());
    type_into(child<QLineEdit>(first, "name_field"), QStringLiteral("Anna"));
    type_into(child<QLineEdit>(first, "max_points_field"), QStringLiteral("20"));
    type_into(child<QLineEdit>(first, "points_field"), QStringLiteral("20"));
    press_return(child<QLineEdit>(first, "points_field"));
    ASSERT_EQ(first->distribution().total(), 1);

    click("points_mode_button");
    EXPECT_TRUE(first.isNull());
    auto* second = root->findChild<PointsView*>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(text_of(child<QLineEdit>(second, "name_field")), "");
    EXPECT_EQ(text_of(child<QLineEdit>(second, "max_points_field")), "50");
    EXPECT_EQ(second->distribution().total(), 0);
    EXPECT_EQ(root->findChild<QLabel*>("start_title"), nullptr);

    click("dictation_mode_button");
    EXPECT_EQ(root->findChild<PointsView*>(), nullptr);
    EXPECT_NE(root->findChild<DictationView*>(), nullptr);
}

TEST_F(MainWindowTest, modeSwitchClosesTheWindowsTheOldViewOpened) {
    click("points_mode_button");
    auto* view = root->findChild<PointsView*>();
    ASSERT_NE(view, nullptr);
    type_into(child<QLineEdit>(view, "points_field"), QStringLiteral("40"));
    press_return(child<QLineEdit>(view, "points_field"));
    child<QAction>(view, "show_distribution_action")->trigger();
    child<QAction>(view, "show_changelog_action")->trigger();
    QPointer<DistributionWindow> distribution = root->findChild<DistributionWindow*>();
    QPointer<ChangelogWindow> changelog = root->findChild<ChangelogWindow*>();
    ASSERT_FALSE(distribution.isNull());
    ASSERT_FALSE(changelog.isNull());
    click("dictation_mode_button");
    EXPECT_TRUE(distribution.isNull());
    EXPECT_TRUE(changelog.isNull());
}

TEST_F(MainWindowTest, windowSizeFollowsItsContent) {
    const QSize at_start = root->sizeHint();
    click("points_mode_button");
    QApplication::processEvents();
    const QSize with_points = root->size();
    EXPECT_NE(with_points, at_start);
    EXPECT_EQ(root->minimumSize(), root->maximumSize());  // not resizable by the user
    click("dictation_mode_button");
    QApplication::processEvents();
    EXPECT_NE(root->size(), with_points);
}

TEST_F(MainWindowTest, classTestButtonOpensANewTestBesideTheModes) {
    EXPECT_EQ(child<QPushButton>(root.get(), "class_test_button")->text(),
              QStringLiteral("Klassenarbeit …"));
    click("class_test_button");
    const auto windows = main_view->class_tests().windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("Neue Klassenarbeit – Klassenarbeit"));
    // A mode switch clears the content area, never a class test.
    click("points_mode_button");
    EXPECT_EQ(main_view->class_tests().windows().size(), 1u);
}

TEST_F(MainWindowTest, closingTheProgramWritesTheClassTestsOrStaysWhenTheTeacherKeepsOne) {
    const auto file = home() / "arbeit.zkl";
    ClassTest test = new_class_test(TestKind::Points, {2025, 3, 7},
                                    default_test_key(TestKind::Points), WeakTestRuleChoice{});
    test.pupils.push_back(Pupil{"Anna", "", false, "", 1});
    write_class_test(file, test);
    ClassTestWindow* window = main_view->class_tests().open_file(file);
    ASSERT_NE(window, nullptr);
    auto* model = child<QTableView>(window, "class_test_table")->model();
    const int result = dynamic_cast<ClassTestTableModel*>(model)->column_of(
        ClassTestTableModel::Column::Result);

    ASSERT_TRUE(model->setData(model->index(0, result), QStringLiteral("40")));
    test_hooks::fail_write_to(file);
    EXPECT_FALSE(root->close());  // asked whether to close anyway; unscripted: no
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(read_class_test(file).pupils[0].result, "");

    test_hooks::clear_write_failures();
    EXPECT_TRUE(root->close());
    EXPECT_EQ(read_class_test(file).pupils[0].result, "40");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main_view->class_tests().windows().empty());
}

TEST(MainWindowStart, isNeverShownWithoutItsContent) {
    Settings settings;
    FakeDesktopServices desktop;
    ManualTimers timers;
    QMainWindow root;
    // What the window holds at the moment it is shown.
    struct ShowWatcher : QObject {
        int shows = 0;
        bool complete = false;
        bool eventFilter(QObject* target, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                auto* window = static_cast<QMainWindow*>(target);
                ++shows;
                complete = window->findChild<QLabel*>("header_logo") != nullptr &&
                           window->findChild<QLabel*>("start_title") != nullptr &&
                           window->windowTitle() ==
                               QStringLiteral("Zensomat - Kreidora  –  v" ZENSOMAT_PROJECT_VERSION);
            }
            return false;
        }
    } watcher;
    root.installEventFilter(&watcher);
    start_app(&root, settings, desktop);
    EXPECT_EQ(watcher.shows, 1);
    EXPECT_TRUE(watcher.complete);
}

TEST(MainWindowWithoutLogo, showsTheBrandInBold) {
    zensomat::test_hooks::set_data_dir(home() / "leer");
    Settings settings;
    FakeDesktopServices desktop;
    QMainWindow root;
    ::testing::internal::CaptureStdout();
    new MainView(&root, settings, desktop);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // the header reports nothing
    auto* brand = child<QLabel>(&root, "header_brand");
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->text(), QStringLiteral("Kreidora"));
    EXPECT_TRUE(brand->font().bold());
    EXPECT_EQ(brand->font().pointSize(), 18);
}

}  // namespace
}  // namespace zensomat::test
