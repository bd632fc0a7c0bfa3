#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "tests/ui/widget_test_helpers.hpp"
#include "ui/desktop/yes_no_dialog.hpp"

namespace zensomat::test {
namespace {

QPushButton* yes_button(const YesNoDialog* dialog) { return child<QPushButton>(dialog, "yes_button"); }
QPushButton* no_button(const YesNoDialog* dialog) { return child<QPushButton>(dialog, "no_button"); }

// Acts on the question dialog once it is open, from inside its own nested event loop.
bool ask_and(const std::function<void(YesNoDialog*)>& act) {
    QWidget main_window;
    QTimer::singleShot(0, [&] {
        auto* dialog = main_window.findChild<YesNoDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Titel"));
        act(dialog);
    });
    return ask_yes_no(&main_window, "Titel", "Wirklich?");
}

TEST(YesNoDialog, answersYesOnlyForJa) {
    EXPECT_TRUE(ask_and([](YesNoDialog* d) { QTest::mouseClick(yes_button(d), Qt::LeftButton); }));
    EXPECT_FALSE(ask_and([](YesNoDialog* d) { QTest::mouseClick(no_button(d), Qt::LeftButton); }));
    EXPECT_FALSE(ask_and([](YesNoDialog* d) { d->close(); }));
}

TEST(YesNoDialog, returnAnswersNoBeforeADeletion) {
    EXPECT_FALSE(ask_and([](YesNoDialog* d) {
        EXPECT_TRUE(no_button(d)->isDefault());
        EXPECT_FALSE(yes_button(d)->isDefault());
        QWidget* focus = d->focusWidget();
        EXPECT_EQ(focus, no_button(d));
        QTest::keyClick(focus ? focus : d, Qt::Key_Return);
    }));
    // Return on the dialog itself presses its default button too.
    EXPECT_FALSE(ask_and([](YesNoDialog* d) { QTest::keyClick(d, Qt::Key_Return); }));
}

TEST(YesNoDialog, showsTheTextAndBothButtons) {
    QWidget main_window;
    YesNoDialog dialog(&main_window, "Gesamtübersicht löschen", "Zeile 1\n\nZeile 2");
    EXPECT_EQ(dialog.parentWidget(), &main_window);
    EXPECT_EQ(child<QLabel>(&dialog, "question_label")->text(), QStringLiteral("Zeile 1\n\nZeile 2"));
    EXPECT_EQ(yes_button(&dialog)->text(), QStringLiteral("Ja"));
    EXPECT_EQ(no_button(&dialog)->text(), QStringLiteral("Nein"));
}

}  // namespace
}  // namespace zensomat::test
