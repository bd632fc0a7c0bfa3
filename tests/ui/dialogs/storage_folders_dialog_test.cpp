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
#include "ui/dialogs/storage_folders_dialog.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

using Box = FakeDesktopServices::Box;

class StorageFoldersDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        create_config_dir();
        settings = Settings::load();
        root = std::make_unique<QWidget>();
        open_storage_folders_dialog(root.get(), settings, desktop);
        dialog = root->findChild<StorageFoldersDialog*>();
        ASSERT_NE(dialog, nullptr);
        csv_field = child<QLineEdit>(dialog, "csv_folder_field");
        pdf_field = child<QLineEdit>(dialog, "pdf_folder_field");
    }
    void click(const char* name) {
        QTest::mouseClick(child<QPushButton>(dialog, name), Qt::LeftButton);
    }
    Settings settings;
    FakeDesktopServices desktop;
    std::unique_ptr<QWidget> root;
    StorageFoldersDialog* dialog = nullptr;
    QLineEdit* csv_field = nullptr;
    QLineEdit* pdf_field = nullptr;
};

TEST_F(StorageFoldersDialogTest, showsTheCurrentFoldersInAModalDialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Speicherorte festlegen"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(text_of(csv_field), config_dir_text());
    EXPECT_EQ(text_of(pdf_field), config_dir_text());
    // Focus order: CSV field, its chooser, PDF entry, its chooser, Speichern, Abbrechen.
    const char* order[] = {"choose_csv_folder_button", "pdf_folder_field", "choose_pdf_folder_button",
                           "save_button", "cancel_button"};
    QWidget* current = csv_field;
    for (const char* name : order) {
        current = current->nextInFocusChain();
        while (current->focusPolicy() == Qt::NoFocus) {
            current = current->nextInFocusChain();
        }
        EXPECT_EQ(current->objectName(), QString::fromUtf8(name));
    }
}

TEST_F(StorageFoldersDialogTest, savingTrimsAndFillsEmptyEntriesWithTheConfigFolder) {
    type_into(csv_field, QStringLiteral("  /daten/noten 2025  "));
    type_into(pdf_field, QStringLiteral("   "));
    QPointer<StorageFoldersDialog> guard(dialog);
    click("save_button");
    EXPECT_EQ(settings.csv_folder(), "/daten/noten 2025");
    EXPECT_EQ(settings.pdf_folder(), config_dir_text());
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"information", "Gespeichert",
                   "Die Speicherorte wurden gespeichert.\n\nNeue Dateien werden ab jetzt in "
                   "diesen Ordnern abgelegt."}));
    IniTable reread;
    read_ini(read_file(Settings::file()), reread);
    EXPECT_EQ(reread.get("paths", "csv_dir"), "/daten/noten 2025");
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(StorageFoldersDialogTest, folderChooserFillsTheEntryAndCancellingKeepsIt) {
    desktop.folders = {std::string("/gewählt/csv"), std::nullopt};
    click("choose_csv_folder_button");
    click("choose_pdf_folder_button");
    EXPECT_EQ(desktop.folder_chooser_titles,
              (std::vector<std::string>{"Ordner für CSV-Dateien wählen",
                                        "Ordner für PDF-Dateien wählen"}));
    EXPECT_EQ(text_of(csv_field), "/gewählt/csv");
    EXPECT_EQ(text_of(pdf_field), config_dir_text());
    EXPECT_EQ(settings.csv_folder(), config_dir_text());  // nothing saved yet
}

TEST_F(StorageFoldersDialogTest, cancelDiscardsEverything) {
    const std::string before = read_file(Settings::file());
    type_into(csv_field, QStringLiteral("/anderswo"));
    click("cancel_button");
    EXPECT_EQ(settings.csv_folder(), config_dir_text());
    EXPECT_EQ(read_file(Settings::file()), before);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(StorageFoldersDialogTest, failedSaveReportsAndKeepsTheOldFolders) {
    const auto ini = Settings::file();
    std::filesystem::remove(ini);
    std::filesystem::create_directories(ini / "blockiert");
    type_into(csv_field, QStringLiteral("/anderswo"));
    click("save_button");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, "error");
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_EQ(settings.csv_folder(), config_dir_text());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(StorageFoldersDialogTest, newResultsGoToTheNewFolder) {
    const std::string folder = path_to_utf8(home() / "neu");
    type_into(csv_field, QString::fromUtf8(folder));
    click("save_button");
    set_clock([] { return TimeStamp{2025, 3, 7, 14, 5, 3}; });
    append_points_row(settings, {"A", "M", 1.0, "6", "ungenügend (6)"});
    EXPECT_EQ(read_file(home() / "neu" / "noten_export.csv").rfind("Datum;Name;Fach", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(config_dir() / "noten_export.csv"));
}

}  // namespace
}  // namespace zensomat::test
