#include <gtest/gtest.h>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "storage/result_files.hpp"
#include "storage/settings.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

using test::lf;

std::string home_config() { return config_dir_text(); }

TEST(Settings, firstStartWritesExactlyFourLines) {
    create_config_dir();
    const Settings settings = Settings::load();
    EXPECT_EQ(Settings::file(), test::home() / ".zensomat" / "config.ini");
    EXPECT_EQ(test::read_file(Settings::file()),
              lf("[paths]\ncsv_dir = " + home_config() + "\npdf_dir = " + home_config() + "\n\n"));
    EXPECT_EQ(settings.csv_folder(), home_config());
    EXPECT_EQ(settings.pdf_folder(), home_config());
    EXPECT_EQ(home_config(), path_to_utf8(test::home() / ".zensomat"));
}

struct IniCase {
    const char* name;
    std::string file;
    std::string csv_dir;  // "" stands for config_dir
    std::string pdf_dir;
    std::string saved;    // the file after a save, with LF; "" when not checked
};

TEST(Settings, readsHandWrittenFilesForgivingly) {
    const IniCase cases[] = {
        {"separator and capitals", "[paths]\nCSV_DIR: /data/noten\n", "/data/noten", "",
         "[paths]\ncsv_dir = /data/noten\npdf_dir = @\n\n"},
        {"no paths section", "[andere]\nSchluessel = Wert\n", "", "",
         "[paths]\ncsv_dir = @\npdf_dir = @\n\n[andere]\nschluessel = Wert\n\n"},
        {"comments dropped, further section kept",
         "# Kommentar\n[paths]\n; noch einer\ncsv_dir = /a\n[extra]\nx = 1 # bleibt\n", "/a", "",
         "[paths]\ncsv_dir = /a\npdf_dir = @\n\n[extra]\nx = 1 # bleibt\n\n"},
        {"percent sign and semicolon", "[paths]\ncsv_dir = /noten/100%\npdf_dir = /p;q\n",
         "/noten/100%", "/p;q", "[paths]\ncsv_dir = /noten/100%\npdf_dir = /p;q\n\n"},
        {"empty value repaired", "[paths]\ncsv_dir =\npdf_dir = /p\n", "", "/p",
         "[paths]\ncsv_dir = @\npdf_dir = /p\n\n"},
        {"relative and tilde", "[paths]\ncsv_dir = Noten\npdf_dir = ~/Noten\n", "Noten",
         "~/Noten", ""},
        {"CR LF and CR line ends", "[paths]\r\ncsv_dir = /a\rpdf_dir = /b\r\n", "/a", "/b", ""},
        {"byte-order mark", "\xEF\xBB\xBF[paths]\ncsv_dir = /a\n", "/a", "", ""},
        {"line that is not UTF-8", "[paths]\ncsv_dir = /\xFC\npdf_dir = /b\n", "", "/b", ""},
        {"key before any section", "csv_dir = /x\n[paths]\npdf_dir = /b\n", "", "/b", ""},
        {"repeated section and key",
         "[paths]\ncsv_dir = /a\n[x]\nk = 1\n[paths]\ncsv_dir = /c\n", "/c", "",
         "[paths]\ncsv_dir = /c\npdf_dir = @\n\n[x]\nk = 1\n\n"},
        {"sections are case-sensitive", "[Paths]\ncsv_dir = /a\n", "", "",
         "[paths]\ncsv_dir = @\npdf_dir = @\n\n[Paths]\ncsv_dir = /a\n\n"},
        {"line without separator", "[paths]\nunsinn\ncsv_dir = /a\n", "/a", "", ""},
        {"value keeps further separators", "[paths]\ncsv_dir = C:\\Noten=neu\n", "C:\\Noten=neu",
         "", ""},
        // Longer than any path a system opens: as good as missing.
        {"longest folder value kept", "[paths]\ncsv_dir = /" + std::string(4095, 'a') + "\n",
         "/" + std::string(4095, 'a'), "", ""},
        {"longer folder value repaired", "[paths]\npdf_dir = /" + std::string(4096, 'a') + "\n",
         "", "", "[paths]\ncsv_dir = @\npdf_dir = @\n\n"},
    };
    for (const auto& c : cases) {
        test::write_file(Settings::file(), c.file);
        Settings settings = Settings::load();
        EXPECT_EQ(settings.csv_folder(), c.csv_dir.empty() ? home_config() : c.csv_dir)
            << c.name;
        EXPECT_EQ(settings.pdf_folder(), c.pdf_dir.empty() ? home_config() : c.pdf_dir)
            << c.name;
        EXPECT_EQ(test::read_file(Settings::file()), c.file) << c.name << ": loading wrote";
        if (!c.saved.empty()) {
            settings.set_folders(settings.csv_folder(), settings.pdf_folder());
            std::string expected = c.saved;
            for (std::size_t at; (at = expected.find('@')) != std::string::npos;) {
                expected.replace(at, 1, home_config());
            }
            EXPECT_EQ(test::read_file(Settings::file()), lf(expected)) << c.name;
        }
    }
}

TEST(Settings, unreadableFileLeavesTheDefaultsAndTheFileAlone) {
    std::filesystem::create_directories(Settings::file());  // a folder where the file should be
    const Settings settings = Settings::load();
    EXPECT_EQ(settings.csv_folder(), home_config());
    EXPECT_TRUE(std::filesystem::is_directory(Settings::file()));
}

TEST(Settings, fileThatCannotBeWrittenAtFirstStartStopsTheStart) {
    test::write_file(test::home() / ".zensomat", "a file in place of the folder");
    EXPECT_THROW(Settings::load(), Error);
}

TEST(Settings, newFolders_areSavedWithTheOtherSectionsAndTakeEffect) {
    test::write_file(Settings::file(), "[andere]\nx = 1\n[paths]\ncsv_dir = /alt\n");
    Settings settings = Settings::load();
    settings.set_folders("/daten/noten", "/daten/berichte");
    EXPECT_EQ(settings.csv_folder(), "/daten/noten");
    EXPECT_EQ(settings.pdf_folder(), "/daten/berichte");
    EXPECT_EQ(test::read_file(Settings::file()),
              lf("[paths]\ncsv_dir = /daten/noten\npdf_dir = /daten/berichte\n\n"
                 "[andere]\nx = 1\n\n"));
    EXPECT_EQ(Settings::load(), settings);
}

TEST(Settings, failedSaveKeepsTheOldFileAndTheOldFolders) {
    create_config_dir();
    Settings settings = Settings::load();
    const std::string before = test::read_file(Settings::file());
    test_hooks::fail_write_to(Settings::file());
    EXPECT_THROW(settings.set_folders("/elsewhere", "/elsewhere"), Error);
    EXPECT_EQ(test::read_file(Settings::file()), before);
    EXPECT_EQ(settings.csv_folder(), home_config());
    EXPECT_EQ(settings.pdf_folder(), home_config());
}

TEST(Settings, heldInMemory_writeNothingUntilSaved) {
    const Settings defaults;
    EXPECT_EQ(defaults.csv_folder(), home_config());
    EXPECT_EQ(defaults.pdf_folder(), home_config());
    const Settings chosen("/a", "/b");
    EXPECT_EQ(chosen.csv_folder(), "/a");
    EXPECT_EQ(chosen.pdf_folder(), "/b");
    EXPECT_FALSE(std::filesystem::exists(Settings::file()));
}

TEST(ResultPaths, followTheSettingsAndCreateTheirFolders) {
    const Settings settings(path_to_utf8(test::home() / "csv" / "deep"),
                            path_to_utf8(test::home() / "pdf" / "deeper"));
    EXPECT_EQ(points_log_file(settings), test::home() / "csv" / "deep" / "noten_export.csv");
    EXPECT_EQ(dictation_log_file(settings), test::home() / "csv" / "deep" / "diktat_export.csv");
    EXPECT_EQ(overview_csv_file(settings), test::home() / "csv" / "deep" / "gesamt_export.csv");
    EXPECT_EQ(overview_pdf_file(settings),
              test::home() / "pdf" / "deeper" / "gesamt_export.pdf");
    EXPECT_TRUE(std::filesystem::is_directory(test::home() / "pdf" / "deeper"));
    EXPECT_FALSE(std::filesystem::exists(test::home() / "pdf" / "deeper" / "gesamt_export.pdf"));
}

TEST(ResultPaths, defaultSettingsUseTheConfigFolder) {
    EXPECT_EQ(points_log_file(Settings()), test::home() / ".zensomat" / "noten_export.csv");
    EXPECT_TRUE(std::filesystem::is_directory(test::home() / ".zensomat"));
}

TEST(ResultPaths, absurdFolderValueCountsAsMissing) {
    // Ten megabytes once kept the first calculation waiting for minutes.
    test::write_file(Settings::file(),
                     "[paths]\ncsv_dir = /" + std::string(10'000'000, 'a') + "\n");
    EXPECT_EQ(points_log_file(Settings::load()), config_dir() / "noten_export.csv");
    for (const std::string& value : {std::string(), "/" + std::string(4096, 'b')}) {
        const Settings settings("/csv", value);  // as the dialog could set it
        EXPECT_EQ(overview_pdf_file(settings), config_dir() / "gesamt_export.pdf");
    }
}

TEST(ResultPaths, failWhenAFileStandsInTheWay) {
    test::write_file(test::home() / "blocker", "x");
    const Settings settings(path_to_utf8(test::home() / "blocker"),
                            path_to_utf8(test::home() / "pdf"));
    EXPECT_THROW(points_log_file(settings), Error);
    EXPECT_THROW(dictation_log_file(settings), Error);
    EXPECT_THROW(overview_csv_file(settings), Error);
    EXPECT_NO_THROW(overview_pdf_file(settings));
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

TEST(ResultPaths, relativeFolderIsTakenFromTheWorkingDirectory) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(test::home());
    const auto path = points_log_file(Settings("~/Noten", "~/Noten"));
    std::filesystem::current_path(before);
    EXPECT_EQ(path, std::filesystem::path("~/Noten/noten_export.csv"));
    EXPECT_TRUE(std::filesystem::is_directory(test::home() / "~" / "Noten"));
}

}  // namespace
}  // namespace zensomat
