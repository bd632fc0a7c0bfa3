#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "tests/ui/widget_test_helpers.hpp"
#include "ui/frage_ja_nein.hpp"

namespace zensomat::test {
namespace {

// Acts on the question dialog once it is open, from inside its own nested event loop.
bool ask_and(const std::function<void(FrageJaNeinDialog*)>& act) {
    QWidget main_window;
    QTimer::singleShot(0, [&] {
        auto* dialog = main_window.findChild<FrageJaNeinDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Titel"));
        act(dialog);
    });
    return frage_ja_nein(&main_window, "Titel", "Wirklich?");
}

TEST(FrageJaNein, answersYesOnlyForJa) {
    EXPECT_TRUE(ask_and([](FrageJaNeinDialog* d) {
        QTest::mouseClick(d->ja_button(), Qt::LeftButton);
    }));
    EXPECT_FALSE(ask_and([](FrageJaNeinDialog* d) {
        QTest::mouseClick(d->nein_button(), Qt::LeftButton);
    }));
    EXPECT_FALSE(ask_and([](FrageJaNeinDialog* d) { d->close(); }));
}

TEST(FrageJaNein, returnAnswersNoBeforeADeletion) {
    EXPECT_FALSE(ask_and([](FrageJaNeinDialog* d) {
        EXPECT_TRUE(d->nein_button()->isDefault());
        EXPECT_FALSE(d->ja_button()->isDefault());
        QWidget* focus = d->focusWidget();
        EXPECT_EQ(focus, d->nein_button());
        QTest::keyClick(focus ? focus : d, Qt::Key_Return);
    }));
    // Return on the dialog itself presses its default button too.
    EXPECT_FALSE(ask_and([](FrageJaNeinDialog* d) { QTest::keyClick(d, Qt::Key_Return); }));
}

TEST(FrageJaNein, showsTheTextAndBothButtons) {
    QWidget main_window;
    FrageJaNeinDialog dialog(&main_window, "Gesamtübersicht löschen", "Zeile 1\n\nZeile 2");
    EXPECT_EQ(dialog.parentWidget(), &main_window);
    EXPECT_EQ(child<QLabel>(&dialog, "frage_text")->text(), QStringLiteral("Zeile 1\n\nZeile 2"));
    EXPECT_EQ(dialog.ja_button()->text(), QStringLiteral("Ja"));
    EXPECT_EQ(dialog.nein_button()->text(), QStringLiteral("Nein"));
}

}  // namespace
}  // namespace zensomat::test
