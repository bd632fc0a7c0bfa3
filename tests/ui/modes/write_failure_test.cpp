#include <QPushButton>
#include <QTest>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "storage/settings.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/dialogs/storage_folders_dialog.hpp"
#include "ui/modes/overview_menu_actions.hpp"
#include "ui/modes/points_view.hpp"

namespace zensomat::test {
namespace {

// A write that fails half-way must leave every file as it was, leave no temporary file
// behind and reach the teacher as an error box.
class WriteFailureTest : public ViewTest {
protected:
    static std::size_t entries_in(const std::filesystem::path& folder) {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }
};

TEST_F(WriteFailureTest, failedLogRowKeepsTheLogAndShowsFehler) {
    auto* view = new PointsView(content.get(), settings, desktop);
    auto* points_field = child<QLineEdit>(view, "points_field");
    type_into(points_field, QStringLiteral("40"));
    press_return(points_field);
    const std::string before = read_file(points_log());

    test_hooks::fail_write_to(points_log());
    press_return(points_field);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, "error");
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_NE(desktop.boxes[0].text.find("noten_export.csv"), std::string::npos);
    EXPECT_EQ(read_file(points_log()), before);
    EXPECT_EQ(entries_in(csv_dir()), 1u);
}

TEST_F(WriteFailureTest, failedSettingsSaveKeepsConfigIniAndShowsFehler) {
    create_config_dir();
    settings = Settings::load();
    const std::string before = read_file(Settings::file());
    open_storage_folders_dialog(content.get(), settings, desktop);
    auto* dialog = content->findChild<StorageFoldersDialog*>();
    ASSERT_NE(dialog, nullptr);
    type_into(child<QLineEdit>(dialog, "csv_folder_field"), QStringLiteral("/anderswo"));

    test_hooks::fail_write_to(Settings::file());
    QTest::mouseClick(child<QPushButton>(dialog, "save_button"), Qt::LeftButton);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_EQ(read_file(Settings::file()), before);
    EXPECT_EQ(entries_in(config_dir()), 1u);
    EXPECT_EQ(settings.csv_folder(), config_dir_text());
}

TEST_F(WriteFailureTest, failedOverviewKeepsTheEarlierFilesAndShowsFehler) {
    write_file(points_log(), "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
                            "07.03.2025 14:05;Anna;Mathe;40.0;2-;gut (2-)\r\n");
    const auto overview_csv = csv_dir() / "gesamt_export.csv";
    write_file(overview_csv, "alte Übersicht");

    test_hooks::fail_write_to(overview_csv);
    OverviewMenuActions(content.get(), settings, desktop, ResultLog::Points).create_overview();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_EQ(desktop.boxes[0].text.rfind("Gesamtübersicht fehlgeschlagen:\n", 0), 0u);
    EXPECT_EQ(read_file(overview_csv), "alte Übersicht");
    EXPECT_EQ(entries_in(csv_dir()), 2u);  // the log and the old overview, nothing else
    EXPECT_TRUE(desktop.opened_files.empty());
}

TEST_F(WriteFailureTest, failedPdfSaveKeepsTheEarlierPdfAndOpensNothing) {
    const std::string header = "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n";
    write_file(points_log(), header + "07.03.2025 14:05;Anna;Mathe;40.0;2-;gut (2-)\r\n");
    OverviewMenuActions actions(content.get(), settings, desktop, ResultLog::Points);
    actions.create_overview();  // a real report, drawn and saved by libharu
    ASSERT_TRUE(desktop.boxes.empty());
    ASSERT_EQ(desktop.opened_files.size(), 1u);
    const std::filesystem::path pdf = desktop.opened_files[0];
    const std::string earlier = read_file(pdf);
    ASSERT_EQ(earlier.substr(0, 5), "%PDF-");

    write_file(points_log(), header + "07.03.2025 14:05;Anna;Mathe;40.0;2-;gut (2-)\r\n" +
                                "07.03.2025 14:06;Ben;Deutsch;30.0;3;befriedigend (3)\r\n");
    test_hooks::fail_write_to(pdf);
    actions.create_overview();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0],
              (FakeDesktopServices::Box{
                  "error", "Fehler",
                  "Gesamtübersicht fehlgeschlagen:\nDie Datei „" + path_to_utf8(pdf) +
                      "“ kann nicht geschrieben werden: " +
                      std::make_error_code(std::errc::no_space_on_device).message()}));
    EXPECT_EQ(read_file(pdf), earlier);
    EXPECT_EQ(desktop.opened_files.size(), 1u);  // only the first report
    EXPECT_EQ(entries_in(pdf.parent_path()), 1u);
}

}  // namespace
}  // namespace zensomat::test
