#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "common/time_stamp.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/qt_text.hpp"
#include "ui/speicherorte_dialog.hpp"

namespace zensomat::test {
namespace {

using Box = FakeDesktopServices::Box;

class SpeicherorteTest : public ::testing::Test {
protected:
    void SetUp() override {
        create_config_dir();
        APP_CONFIG() = load_app_config();
        root = std::make_unique<QWidget>();
        open_speicherorte_dialog(root.get(), desktop);
        dialog = root->findChild<SpeicherorteDialog*>();
        ASSERT_NE(dialog, nullptr);
    }
    void click(const char* name) {
        QTest::mouseClick(child<QPushButton>(dialog, name), Qt::LeftButton);
    }
    std::string setting(const char* key) { return *APP_CONFIG().get("paths", key); }

    FakeDesktopServices desktop;
    std::unique_ptr<QWidget> root;
    SpeicherorteDialog* dialog = nullptr;
};

TEST_F(SpeicherorteTest, showsTheCurrentFoldersInAModalDialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Speicherorte festlegen"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(text_of(dialog->csv_entry), config_dir_text());
    EXPECT_EQ(text_of(dialog->pdf_entry), config_dir_text());
    // Focus order: CSV entry, its chooser, PDF entry, its chooser, Speichern, Abbrechen.
    const char* order[] = {"choose_csv", "pdf_dir", "choose_pdf", "speichern", "abbrechen"};
    QWidget* current = dialog->csv_entry;
    for (const char* name : order) {
        current = current->nextInFocusChain();
        while (current->focusPolicy() == Qt::NoFocus) {
            current = current->nextInFocusChain();
        }
        EXPECT_EQ(current->objectName(), QString::fromUtf8(name));
    }
}

TEST_F(SpeicherorteTest, savingTrimsAndFillsEmptyEntriesWithTheConfigFolder) {
    type_into(dialog->csv_entry, QStringLiteral("  /daten/noten 2025  "));
    type_into(dialog->pdf_entry, QStringLiteral("   "));
    QPointer<SpeicherorteDialog> guard(dialog);
    click("speichern");
    EXPECT_EQ(setting("csv_dir"), "/daten/noten 2025");
    EXPECT_EQ(setting("pdf_dir"), config_dir_text());
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"information", "Gespeichert",
                   "Die Speicherorte wurden gespeichert.\n\nNeue Dateien werden ab jetzt in "
                   "diesen Ordnern abgelegt."}));
    IniTable reread;
    read_ini(read_file(CONFIG_INI_FILE()), reread);
    EXPECT_EQ(reread.get("paths", "csv_dir"), "/daten/noten 2025");
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(SpeicherorteTest, folderChooserFillsTheEntryAndCancellingKeepsIt) {
    desktop.folders = {std::string("/gewählt/csv"), std::nullopt};
    click("choose_csv");
    click("choose_pdf");
    EXPECT_EQ(desktop.folder_chooser_titles,
              (std::vector<std::string>{"Ordner für CSV-Dateien wählen",
                                        "Ordner für PDF-Dateien wählen"}));
    EXPECT_EQ(text_of(dialog->csv_entry), "/gewählt/csv");
    EXPECT_EQ(text_of(dialog->pdf_entry), config_dir_text());
    EXPECT_EQ(setting("csv_dir"), config_dir_text());  // nothing saved yet
}

TEST_F(SpeicherorteTest, cancelDiscardsEverything) {
    const std::string before = read_file(CONFIG_INI_FILE());
    type_into(dialog->csv_entry, QStringLiteral("/anderswo"));
    click("abbrechen");
    EXPECT_EQ(setting("csv_dir"), config_dir_text());
    EXPECT_EQ(read_file(CONFIG_INI_FILE()), before);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(SpeicherorteTest, failedSaveReportsAndKeepsTheOldFolders) {
    const auto ini = CONFIG_INI_FILE();
    std::filesystem::remove(ini);
    std::filesystem::create_directories(ini / "blockiert");
    type_into(dialog->csv_entry, QStringLiteral("/anderswo"));
    click("speichern");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, "error");
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_EQ(setting("csv_dir"), config_dir_text());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SpeicherorteTest, newResultsGoToTheNewFolder) {
    const std::string folder = path_to_utf8(home() / "neu");
    type_into(dialog->csv_entry, QString::fromUtf8(folder));
    click("speichern");
    set_clock([] { return TimeStamp{2025, 3, 7, 14, 5, 3}; });
    schreibe_csv_zeile("A", "M", 1.0, "6", "ungenügend (6)");
    EXPECT_EQ(read_file(home() / "neu" / "noten_export.csv").rfind("Datum;Name;Fach", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(config_dir() / "noten_export.csv"));
}

}  // namespace
}  // namespace zensomat::test
