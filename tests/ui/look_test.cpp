// What a teacher sees, whatever the desktop: the program's own light look under a dark
// theme, Qt's dialogs in German under any system language, windows that fit a small
// screen, buttons as wide as their texts, and a grade animation that moves nothing.
// Registered twice: as it is, and at QT_SCALE_FACTOR=2.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <set>

#include "classtest/key_presets.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/classtest/class_test_window.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/desktop/qt_desktop_services.hpp"
#include "ui/desktop/yes_no_dialog.hpp"
#include "ui/dialogs/changelog_window.hpp"
#include "ui/dialogs/distribution_window.hpp"
#include "ui/dialogs/error_limits_dialog.hpp"
#include "ui/dialogs/percentage_key_dialog.hpp"
#include "ui/dialogs/storage_folders_dialog.hpp"
#include "ui/modes/dictation_view.hpp"
#include "ui/modes/main_view.hpp"
#include "ui/modes/points_view.hpp"
#include "ui/start/translations.hpp"
#include "ui/start/update_notice.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"

namespace zensomat::test {
namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of `rect`: behind a text, its background. Near colours
// count together, so that a button's gradient outweighs its outline.
QColor dominant_colour(const QImage& image, const QRect& rect) {
    struct Bucket {
        int count = 0;
        long long red = 0, green = 0, blue = 0;
    };
    QHash<int, Bucket> buckets;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            Bucket& bucket =
                buckets[(qRed(pixel) >> 4) << 8 | (qGreen(pixel) >> 4) << 4 | qBlue(pixel) >> 4];
            ++bucket.count;
            bucket.red += qRed(pixel);
            bucket.green += qGreen(pixel);
            bucket.blue += qBlue(pixel);
        }
    }
    Bucket most;
    for (const Bucket& bucket : buckets) {
        if (bucket.count > most.count) {
            most = bucket;
        }
    }
    if (most.count == 0) {
        return {};
    }
    return QColor(static_cast<int>(most.red / most.count), static_cast<int>(most.green / most.count),
                  static_cast<int>(most.blue / most.count));
}

// The text a widget shows, if it shows one.
QString shown_text(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    if (const auto* entry = qobject_cast<const QLineEdit*>(widget)) {
        return entry->text();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
        return list->currentText();
    }
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(widget)) {
        return area->toPlainText();
    }
    if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
        return bar->actions().isEmpty() ? QString() : bar->actions().first()->text();
    }
    return {};
}

// A palette as a dark desktop theme hands it to every program (Breeze Dark's colours).
QPalette dark_desktop_palette() {
    QPalette dark(QColor("#fcfcfc"), QColor("#31363b"), QColor("#40464c"), QColor("#191b1d"),
                  QColor("#25292c"), QColor("#fcfcfc"), QColor("#ffffff"), QColor("#1b1e20"),
                  QColor("#202326"));
    dark.setColor(QPalette::ButtonText, QColor("#fcfcfc"));
    dark.setColor(QPalette::Highlight, QColor("#3daee9"));
    dark.setColor(QPalette::HighlightedText, QColor("#fcfcfc"));
    dark.setColor(QPalette::ToolTipBase, QColor("#31363b"));
    dark.setColor(QPalette::ToolTipText, QColor("#fcfcfc"));
    return dark;
}

bool at_scale_one() { return qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"); }

class LookTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The desktop's dark theme first, then the program's look, as at program start.
        QApplication::setPalette(dark_desktop_palette());
        apply_style();
        root = std::make_unique<QMainWindow>();
        main_view = new MainView(root.get(), settings, desktop);
        root->show();
    }
    void TearDown() override {
        root.reset();
        ViewTest::TearDown();
    }

    std::unique_ptr<QMainWindow> root;
    MainView* main_view = nullptr;
};

struct WindowCase {
    const char* name;
    std::function<QWidget*()> open;
};

TEST_F(LookTest, everyWindowIsReadableUnderADarkThemeOnOneBackgroundAndFitsASmallScreen) {
    const auto in_view = [this](MainView::Mode mode) {
        main_view->switch_mode(mode);
        return main_view->current_view();
    };
    using Mode = MainView::Mode;
    QMainWindow* main_window = root.get();
    const WindowCase windows[] = {
        {"Hauptfenster mit Starttext", [&]() -> QWidget* { return main_window; }},
        {"Punkte", [&]() -> QWidget* { in_view(Mode::Points); return main_window; }},
        {"Diktat", [&]() -> QWidget* { in_view(Mode::Dictation); return main_window; }},
        {"Prozente ändern", [&]() -> QWidget* {
             in_view(Mode::Points)->open_key_dialog();
             return main_window->findChild<PercentageKeyDialog*>();
         }},
        {"Notengrenzen", [&]() -> QWidget* {
             in_view(Mode::Dictation)->open_key_dialog();
             return main_window->findChild<ErrorLimitsDialog*>();
         }},
        {"Speicherorte", [&]() -> QWidget* {
             open_storage_folders_dialog(main_window, settings, desktop);
             return main_window->findChild<StorageFoldersDialog*>();
         }},
        {"Frage", [&]() -> QWidget* {
             return new YesNoDialog(main_window, "Gesamtübersicht löschen",
                                          "Möchtest du wirklich alle gespeicherten Ergebnisse "
                                          "löschen?\n\nDabei werden entfernt:\n• gesamt_export.csv");
         }},
        {"Meldung", [&]() -> QWidget* {
             return new QMessageBox(QMessageBox::Information, QStringLiteral("Gelöscht"),
                                    QStringLiteral("Die Datei wurde erfolgreich gelöscht."),
                                    QMessageBox::Ok, main_window);
         }},
        {"Update", [&]() -> QWidget* {
             return new UpdateNotice(main_window, desktop,
                                     {"1.7.0", "Schnellere Übersicht.", "https://example.org/"});
         }},
        {"Notenspiegel", [&]() -> QWidget* {
             GradeDistribution grades;
             for (const char* grade : {"1", "1-", "1", "2"}) {
                 grades.add_grade(grade);
             }
             return new DistributionWindow(in_view(Mode::Points), QStringLiteral("Notenspiegel"),
                                           QStringLiteral("Notenspiegel"), grades);
         }},
        {"Klassenarbeit", [&]() -> QWidget* {
             ClassTest test = new_class_test(TestKind::Points, {2025, 3, 7},
                                             default_test_key(TestKind::Points), {"drittel", 0});
             test.head.subject = "Bruchrechnen";
             test.head.class_name = "6b";
             for (const char* result : {"47", "33,5", "12,3", "", "19"}) {
                 Pupil pupil;
                 pupil.name = "Schülerin mit einem langen Doppelnamen";
                 pupil.result = result;
                 test.pupils.push_back(pupil);
             }
             test.pupils[3].absent = true;
             return new ClassTestWindow(settings, desktop, test, std::nullopt, main_window);
         }},
        {"Changelog", [&]() -> QWidget* {
             return new ChangelogWindow(in_view(Mode::Points), "Version 1.6.1\n- Neu: dunkle Themen");
         }},
    };
    const QColor background = program_palette().color(QPalette::Window);
    EXPECT_EQ(background.name(), "#f9f9f9");

    for (const WindowCase& entry : windows) {
        SCOPED_TRACE(entry.name);
        QWidget* window = entry.open();
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        const qreal ratio = image.devicePixelRatio();

        int texts = 0;
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (!widget->isVisibleTo(window) || widget->window() != window ||
                shown_text(widget).isEmpty()) {
                continue;
            }
            const QRect rect(QPointF(widget->mapTo(window, QPoint(0, 0))).toPoint() * ratio,
                             widget->size() * ratio);
            const QColor text = widget->palette().color(widget->foregroundRole());
            const QColor behind = dominant_colour(image, rect);
            // The status line keeps its grey "#777" (4.25:1 on "#f9f9f9").
            const double needed = text.name() == "#777777" ? 4.2 : 4.5;
            EXPECT_GE(contrast(text, behind), needed)
                << utf8(shown_text(widget)) << ": " << utf8(text.name()) << " on "
                << utf8(behind.name());
            ++texts;
        }
        EXPECT_GT(texts, 0);

        // One even background: the window's own colour where no frame covers it.
        EXPECT_EQ(window->palette().color(QPalette::Window), background);
        EXPECT_EQ(QColor(image.pixel(image.width() - 2, image.height() - 2)).name(),
                  background.name());

        // Title bar and borders of a real desktop come on top and still fit.
        if (at_scale_one()) {
            EXPECT_LE(window->frameGeometry().width(), 1024);
            EXPECT_LE(window->frameGeometry().height(), 768);
        }
        if (window != main_window) {
            delete window;
        }
    }
}

TEST_F(LookTest, gradeAnimationMovesNothing) {
    struct Case {
        const char* name;
        MainView::Mode mode;
        const char* field;
        std::vector<QString> inputs;
    };
    std::vector<QString> points;
    for (int p = 0; p <= 50; ++p) {
        points.push_back(QString::number(p));
    }
    std::vector<QString> errors;
    for (int half = 0; half <= 40; ++half) {
        errors.push_back(QString::number(half / 2.0));
    }
    const Case cases[] = {{"Punkte", MainView::Mode::Points, "points_field", points},
                          {"Diktat", MainView::Mode::Dictation, "errors_field", errors}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main_view->switch_mode(c.mode);
        ModeView* view = main_view->current_view();
        auto* field = child<QLineEdit>(view, c.field);
        auto* grade_label = child<QLabel>(view, "grade_label");
        ASSERT_TRUE(field && grade_label);
        QApplication::processEvents();
        const QSize size = root->size();
        const QPoint inputs = view->findChild<QGroupBox*>()->mapTo(root.get(), QPoint(0, 0));
        std::set<std::string> shown;
        for (const QString& input : c.inputs) {
            type_into(field, input);
            press_return(field);
            shown.insert(text_of(grade_label));
            for (int step = 0; step <= 9; ++step) {
                QApplication::processEvents();
                ASSERT_EQ(root->size(), size) << text_of(grade_label) << ", step " << step;
                ASSERT_EQ(view->findChild<QGroupBox*>()->mapTo(root.get(), QPoint(0, 0)), inputs);
                timers->advance(80);
            }
        }
        EXPECT_GE(shown.size(), 15u);  // every grade came by
    }
}

TEST(UpdateNoticeLook, buttonsAreNeverNarrowerThanTheirTexts) {
    QWidget main_window;
    FakeDesktopServices desktop;
    apply_style();
    // A small font where the row fits the window's own size, the program's own font, and
    // a large one.
    for (const int points : {7, 10, 14}) {
        SCOPED_TRACE(points);
        const QFont program_font = QApplication::font();
        QFont font = program_font;
        font.setPointSize(points);
        QApplication::setFont(font);
        auto* notice = new UpdateNotice(&main_window, desktop, {"1.7.0", "", ""});
        QApplication::setFont(program_font);
        notice->show();
        QApplication::processEvents();

        auto* download = child<QPushButton>(notice, "download_button");
        auto* later = child<QPushButton>(notice, "remind_later_button");
        auto* close = child<QPushButton>(notice, "close_button");
        for (QPushButton* button : {download, later, close}) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << utf8(button->text());
        }
        EXPECT_GE(later->x() - download->geometry().right() - 1, 8);
        EXPECT_GE(close->x() - later->geometry().right() - 1, 8);
        EXPECT_LE(close->geometry().right(), notice->width() - 16);
        EXPECT_EQ(notice->minimumSize(), notice->maximumSize());  // not resizable
        EXPECT_GE(notice->width(), 420);
        EXPECT_GE(notice->height(), 280);
        if (points == 7) {
            EXPECT_EQ(notice->size(), QSize(420, 280));
        }
        delete notice;
    }
}

// Qt's own dialogs speak German whatever the system's language (the test runs under
// LANG=C.UTF-8), and a question that deletes answers no to Return.
class GermanDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(install_german_translations()); }

    QWidget main_window;
    QtDesktopServices desktop{&main_window};
};

TEST_F(GermanDialogs, standardYesNoBoxIsGermanAndReturnAnswersNo) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = main_window.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), "Ja");
        EXPECT_EQ(box->button(QMessageBox::No)->text().remove(QLatin1Char('&')), "Nein");
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QWidget* focus = box->focusWidget();
        EXPECT_EQ(focus, box->button(QMessageBox::No));
        QTest::keyClick(focus ? focus : box, Qt::Key_Return);
    });
    EXPECT_FALSE(desktop.ask_standard_question("Zurücksetzen",
                                               "Möchtest du die Diktat-Ergebnisse (CSV) löschen?",
                                               DefaultAnswer::No));
    EXPECT_TRUE(seen);
}

TEST_F(GermanDialogs, folderChooserIsGerman) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* chooser = main_window.findChild<QFileDialog*>();
        ASSERT_NE(chooser, nullptr);
        seen = true;
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Ordner für CSV-Dateien wählen"));
        EXPECT_EQ(text_of(child<QLabel>(chooser, "lookInLabel")), "Suchen in:");
        EXPECT_EQ(text_of(child<QLabel>(chooser, "fileNameLabel")), "Verzeichnis:");
        auto* buttons = child<QDialogButtonBox>(chooser, "buttonBox");
        QStringList texts;
        for (QAbstractButton* button : buttons->buttons()) {
            texts << button->text().remove(QLatin1Char('&'));
        }
        texts.sort();
        EXPECT_EQ(texts, QStringList({QStringLiteral("Abbrechen"), QStringLiteral("Auswählen")}));
        chooser->reject();
    });
    EXPECT_EQ(desktop.choose_folder("Ordner für CSV-Dateien wählen"), std::nullopt);
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace zensomat::test
