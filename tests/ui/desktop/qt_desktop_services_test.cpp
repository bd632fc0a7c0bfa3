#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "tests/support/finished_within.hpp"
#include "tests/support/temp_home.hpp"
#include "ui/desktop/qt_desktop_services.hpp"

namespace zensomat::test {
namespace {

// The preview asks for the pages on an A4 printer that leaves the margins to the
// printout; closing the dialog returns.
TEST(PrintPreview, paintsOnAWholeA4SheetAndReturnsWhenClosed) {
    QtDesktopServices services(nullptr);
    int painted = 0;
    QPageLayout layout;
    bool full_page = false;
    // Closes the dialog once it has painted, or after a bound, so that a failure cannot hang.
    int polls = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (dialog && (painted > 0 || ++polls > 500)) {
            dialog->reject();
        }
    });
    closer.start(10);
    services.print_with_preview("Notenschlüssel – 6b", [&](QPrinter& printer) {
        ++painted;
        layout = printer.pageLayout();
        full_page = printer.fullPage();
        QPainter painter(&printer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Şükrü"));
    });
    EXPECT_GE(painted, 1);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(full_page);
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)

// Puts a folder of its own first on PATH, so that "xdg-open" is whatever the test puts
// there, and restores PATH afterwards.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_path_ = qgetenv("PATH");
        std::filesystem::create_directories(bin_);
        qputenv("PATH", QByteArray::fromStdString(path_to_utf8(bin_)) + ':' + saved_path_);
    }
    void TearDown() override { qputenv("PATH", saved_path_); }

    // The fake opener leaves marks; a broken one fails the test instead of hanging it.
    static bool appears(const std::filesystem::path& file) {
        return appears_within(std::chrono::seconds(30), file);
    }

    const std::filesystem::path bin_ = home() / "bin";
    const std::filesystem::path marks_ = home() / "marks";
    QtDesktopServices services_{nullptr};

private:
    QByteArray saved_path_;
};

TEST_F(ViewerTest, openFile_returnsWhileTheViewerIsStillOpen) {
    // Records its arguments, then stays open until the test lets it go, the way
    // xdg-open behaves when it runs the viewer itself. It gives up after about 30 s,
    // so an opener that is waited for ends the test with a failure, not a hang.
    std::filesystem::create_directories(marks_);
    const std::string marks = path_to_utf8(marks_);
    write_file(bin_ / "xdg-open",
               "#!/bin/sh\n"
               "printf '%s\\n%s' \"$#\" \"$1\" > '" + marks + "/started.part'\n"
               "mv '" + marks + "/started.part' '" + marks + "/started'\n"
               "i=0\n"
               "while [ ! -e '" + marks + "/release' ] && [ $i -lt 300 ]; do\n"
               "  sleep 0.1; i=$((i + 1))\n"
               "done\n"
               "if [ -e '" + marks + "/release' ]; then r=released; else r=waited; fi\n"
               "echo $r > '" + marks + "/ended.part'\n"
               "mv '" + marks + "/ended.part' '" + marks + "/ended'\n");
    std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
    // Blanks, quotes and shell signs in the name: passed on as they are, no shell.
    const std::filesystem::path report = home() / "PDF $(Bericht) 'ä' ;x.pdf";
    write_file(report, "%PDF");

    services_.open_file(report);
    EXPECT_FALSE(std::filesystem::exists(marks_ / "ended")) << "open_file waited for the opener";
    write_file(marks_ / "release", "");

    ASSERT_TRUE(appears(marks_ / "started"));
    EXPECT_EQ(read_file(marks_ / "started"), "1\n" + path_to_utf8(report));
    ASSERT_TRUE(appears(marks_ / "ended"));
    EXPECT_EQ(read_file(marks_ / "ended"), "released\n");
}

TEST_F(ViewerTest, openFile_withoutAnOpener_throwsAReadableText) {
    qputenv("PATH", QByteArray::fromStdString(path_to_utf8(bin_)));  // holds no xdg-open
    try {
        services_.open_file(home() / "gesamt_export.pdf");
        FAIL() << "no failure";
    } catch (const Error& error) {
        const std::string text = error.what();
        EXPECT_TRUE(text.starts_with("xdg-open konnte nicht gestartet werden: ")) << text;
        EXPECT_GT(text.size(), std::string("xdg-open konnte nicht gestartet werden: ").size());
    }
}

#endif

}  // namespace
}  // namespace zensomat::test
