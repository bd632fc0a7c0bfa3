#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/ui/widget_test_helpers.hpp"
#include "ui/start/update_notice.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

class UpdateNoticeTest : public ::testing::Test {
protected:
    UpdateNotice* show(const UpdateData& offer) {
        auto* notice = new UpdateNotice(&main_window, desktop, offer);
        notice->show();
        return notice;
    }

    QWidget main_window;
    FakeDesktopServices desktop;
};

TEST_F(UpdateNoticeTest, showsTheOfferWithItsThreeButtons) {
    UpdateNotice* notice = show({"1.7.0", "Schnellere Übersicht.", "https://example.org/dl"});
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("🆕 Update verfügbar"));
    // 420 × 280 px, wider only where its buttons need it (look_test.cpp).
    EXPECT_GE(notice->width(), 420);
    EXPECT_EQ(notice->height(), 280);
    EXPECT_TRUE(notice->isModal());
    EXPECT_EQ(notice->parentWidget(), &main_window);
    EXPECT_EQ(text_of(child<QLabel>(notice, "title_label")), "Neue Version verfügbar:");
    EXPECT_EQ(text_of(child<QLabel>(notice, "version_label")), "Version 1.7.0");
    EXPECT_EQ(text_of(child<QLabel>(notice, "notes_label")), "Schnellere Übersicht.");
    EXPECT_EQ(text_of(child<QLabel>(notice, "question_label")),
              "Möchtest du die neue Version jetzt herunterladen?");
    EXPECT_EQ(child<QPushButton>(notice, "download_button")->text(),
              QStringLiteral("⬇️  Jetzt herunterladen"));
    EXPECT_EQ(child<QPushButton>(notice, "remind_later_button")->text(), QStringLiteral("🔁  Später erinnern"));
    EXPECT_EQ(child<QPushButton>(notice, "close_button")->text(), QStringLiteral("❌  Schließen"));

    UpdateNotice* plain = show({"1.7.0", "", ""});
    EXPECT_EQ(text_of(child<QLabel>(plain, "notes_label")), "Es liegt eine neue Version vor.");
}

TEST_F(UpdateNoticeTest, downloadOpensOnlyWebAddressesAndAlwaysCloses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/download?v=1.7.0", true},
        {"HTTP://example.org/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"zensomat-helper://run", false},
    };
    for (const auto& [url, opened] : cases) {
        desktop.opened_urls.clear();
        QPointer<UpdateNotice> notice = show({"1.7.0", "", url});
        QTest::mouseClick(child<QPushButton>(notice, "download_button"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(notice.isNull() || !notice->isVisible()) << url;
        EXPECT_EQ(desktop.opened_urls.size(), opened ? 1u : 0u) << url;
    }
    for (const char* button : {"remind_later_button", "close_button"}) {
        QPointer<UpdateNotice> notice = show({"1.7.0", "", "https://example.org/"});
        QTest::mouseClick(child<QPushButton>(notice, button), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(notice.isNull() || !notice->isVisible()) << button;
    }
    EXPECT_TRUE(desktop.opened_urls.empty());
}

}  // namespace
}  // namespace zensomat::test
