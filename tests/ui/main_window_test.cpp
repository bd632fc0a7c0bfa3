#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "common/program_folders.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/app.hpp"
#include "ui/changelog_window.hpp"
#include "ui/diktat_gui.hpp"
#include "ui/main_view.hpp"
#include "ui/noten_gui.hpp"
#include "ui/distribution_window.hpp"
#include "ui/qt_text.hpp"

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
    EXPECT_EQ(child<QPushButton>(root.get(), "mode_punkte")->text(),
              QStringLiteral("Lernzielkontrolle (Punkte)"));
    EXPECT_EQ(child<QPushButton>(root.get(), "mode_diktat")->text(), QStringLiteral("Diktat (Fehler)"));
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
    click("mode_punkte");
    QPointer<NotenGUI> first = root->findChild<NotenGUI*>();
    ASSERT_FALSE(first.isNull());
    type_into(first->e_name, QStringLiteral("Anna"));
    type_into(first->e_max, QStringLiteral("20"));
    for (int i = 0; i < 3; ++i) {
        first->statistik.add_grade("1");
    }

    click("mode_punkte");
    EXPECT_TRUE(first.isNull());
    auto* second = root->findChild<NotenGUI*>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(text_of(second->e_name), "");
    EXPECT_EQ(text_of(second->e_max), "50");
    EXPECT_EQ(second->statistik.total(), 0);
    EXPECT_EQ(root->findChild<QLabel*>("start_title"), nullptr);

    click("mode_diktat");
    EXPECT_EQ(root->findChild<NotenGUI*>(), nullptr);
    EXPECT_NE(root->findChild<DiktatGUI*>(), nullptr);
}

TEST_F(MainWindowTest, modeSwitchClosesTheWindowsTheOldViewOpened) {
    click("mode_punkte");
    auto* view = root->findChild<NotenGUI*>();
    ASSERT_NE(view, nullptr);
    view->statistik.add_grade("2");
    view->_zeige_spiegel();
    view->actions._zeige_changelog();
    QPointer<DistributionWindow> spiegel = root->findChild<DistributionWindow*>();
    QPointer<ChangelogWindow> changelog = root->findChild<ChangelogWindow*>();
    ASSERT_FALSE(spiegel.isNull());
    ASSERT_FALSE(changelog.isNull());
    click("mode_diktat");
    EXPECT_TRUE(spiegel.isNull());
    EXPECT_TRUE(changelog.isNull());
}

TEST_F(MainWindowTest, windowSizeFollowsItsContent) {
    const QSize at_start = root->sizeHint();
    click("mode_punkte");
    QApplication::processEvents();
    const QSize with_points = root->size();
    EXPECT_NE(with_points, at_start);
    EXPECT_EQ(root->minimumSize(), root->maximumSize());  // not resizable by the user
    click("mode_diktat");
    QApplication::processEvents();
    EXPECT_NE(root->size(), with_points);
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
