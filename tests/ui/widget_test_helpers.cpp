#include "tests/ui/widget_test_helpers.hpp"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "tests/support/temp_home.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {

std::string text_of(const QLabel* label) { return utf8(label->text()); }
std::string text_of(const QLineEdit* entry) { return utf8(entry->text()); }

void type_into(QLineEdit* entry, const QString& text) {
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(entry, ch.toLatin1());
            continue;
        }
        // QTest knows keys for ASCII only; umlauts arrive as text-carrying key events.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(entry, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(entry, &release);
    }
}

void press_return(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

std::vector<std::string> menu_texts(const QMenu* menu) {
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions()) {
        texts.push_back(action->isSeparator() ? "---" : utf8(action->text()));
    }
    return texts;
}

void ViewTest::SetUp() {
    set_clock([] { return TimeStamp{2025, 3, 7, 14, 5, 3}; });
    settings = Settings(path_to_utf8(csv_dir()), path_to_utf8(home() / "PDF"));
    timers = std::make_unique<ManualTimers>();
    content = std::make_unique<QWidget>();
}

void ViewTest::TearDown() {
    content.reset();
    timers.reset();
}

std::filesystem::path ViewTest::csv_dir() const { return home() / "Noten"; }

}  // namespace zensomat::test
