#include <gtest/gtest.h>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "storage/settings.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

std::string lf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string(TEXT_LINE_END) : std::string(1, c);
    }
    return out;
}

std::string home_config() { return config_dir_text(); }

TEST(Settings, firstStartWritesExactlyFourLines) {
    create_config_dir();
    const IniTable table = load_app_config();
    EXPECT_EQ(test::read_file(CONFIG_INI_FILE()),
              lf("[paths]\ncsv_dir = " + home_config() + "\npdf_dir = " + home_config() + "\n\n"));
    EXPECT_EQ(table.get("paths", "csv_dir"), home_config());
    EXPECT_EQ(table.get("paths", "pdf_dir"), home_config());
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
        test::write_file(CONFIG_INI_FILE(), c.file);
        const IniTable table = load_app_config();
        EXPECT_EQ(table.get("paths", "csv_dir"), c.csv_dir.empty() ? home_config() : c.csv_dir)
            << c.name;
        EXPECT_EQ(table.get("paths", "pdf_dir"), c.pdf_dir.empty() ? home_config() : c.pdf_dir)
            << c.name;
        EXPECT_EQ(test::read_file(CONFIG_INI_FILE()), c.file) << c.name << ": loading wrote";
        if (!c.saved.empty()) {
            save_app_config(table);
            std::string expected = c.saved;
            for (std::size_t at; (at = expected.find('@')) != std::string::npos;) {
                expected.replace(at, 1, home_config());
            }
            EXPECT_EQ(test::read_file(CONFIG_INI_FILE()), lf(expected)) << c.name;
        }
    }
}

TEST(Settings, unreadableFileLeavesTheDefaultsAndTheFileAlone) {
    std::filesystem::create_directories(CONFIG_INI_FILE());  // a folder where the file should be
    const IniTable table = load_app_config();
    EXPECT_EQ(table.get("paths", "csv_dir"), home_config());
    EXPECT_TRUE(std::filesystem::is_directory(CONFIG_INI_FILE()));
}

TEST(Settings, fileThatCannotBeWrittenAtFirstStartStopsTheStart) {
    test::write_file(test::home() / ".zensomat", "a file in place of the folder");
    EXPECT_THROW(load_app_config(), Error);
}

TEST(Settings, failedSaveKeepsTheOldFile) {
    create_config_dir();
    const IniTable table = load_app_config();
    const std::string before = test::read_file(CONFIG_INI_FILE());
    IniTable changed = table;
    changed.set("paths", "csv_dir", "/elsewhere");
    test_hooks::fail_write_to(CONFIG_INI_FILE());
    EXPECT_THROW(save_app_config(changed), Error);
    EXPECT_EQ(test::read_file(CONFIG_INI_FILE()), before);
}

TEST(ResultPaths, followTheSettingsAndCreateTheirFolders) {
    APP_CONFIG().set("paths", "csv_dir", path_to_utf8(test::home() / "csv" / "deep"));
    APP_CONFIG().set("paths", "pdf_dir", path_to_utf8(test::home() / "pdf" / "deeper"));
    EXPECT_EQ(get_noten_export_file(), test::home() / "csv" / "deep" / "noten_export.csv");
    EXPECT_EQ(get_diktat_export_file(), test::home() / "csv" / "deep" / "diktat_export.csv");
    EXPECT_EQ(get_gesamt_csv_file(), test::home() / "csv" / "deep" / "gesamt_export.csv");
    EXPECT_EQ(get_gesamt_pdf_file(), test::home() / "pdf" / "deeper" / "gesamt_export.pdf");
    EXPECT_TRUE(std::filesystem::is_directory(test::home() / "pdf" / "deeper"));
    EXPECT_FALSE(std::filesystem::exists(test::home() / "pdf" / "deeper" / "gesamt_export.pdf"));
}

TEST(ResultPaths, withoutSettingsUseTheConfigFolder) {
    EXPECT_EQ(get_noten_export_file(), config_dir() / "noten_export.csv");
    EXPECT_TRUE(std::filesystem::is_directory(config_dir()));
}

TEST(ResultPaths, absurdFolderValueCountsAsMissing) {
    // Ten megabytes once kept the first calculation waiting for minutes.
    test::write_file(CONFIG_INI_FILE(), "[paths]\ncsv_dir = /" + std::string(10'000'000, 'a') + "\n");
    APP_CONFIG() = load_app_config();
    EXPECT_EQ(get_noten_export_file(), config_dir() / "noten_export.csv");
    for (const std::string& value : {std::string(), "/" + std::string(4096, 'b')}) {
        APP_CONFIG().set("paths", "pdf_dir", value);  // as the dialog could set it
        EXPECT_EQ(get_gesamt_pdf_file(), config_dir() / "gesamt_export.pdf");
    }
}

TEST(ResultPaths, failWhenAFileStandsInTheWay) {
    test::write_file(test::home() / "blocker", "x");
    APP_CONFIG().set("paths", "csv_dir", path_to_utf8(test::home() / "blocker"));
    APP_CONFIG().set("paths", "pdf_dir", path_to_utf8(test::home() / "pdf"));
    EXPECT_THROW(get_noten_export_file(), Error);
    EXPECT_THROW(get_diktat_export_file(), Error);
    EXPECT_THROW(get_gesamt_csv_file(), Error);
    EXPECT_NO_THROW(get_gesamt_pdf_file());
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

TEST(ResultPaths, relativeFolderIsTakenFromTheWorkingDirectory) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(test::home());
    APP_CONFIG().set("paths", "csv_dir", "~/Noten");
    const auto path = get_noten_export_file();
    std::filesystem::current_path(before);
    EXPECT_EQ(path, std::filesystem::path("~/Noten/noten_export.csv"));
    EXPECT_TRUE(std::filesystem::is_directory(test::home() / "~" / "Noten"));
}

}  // namespace
}  // namespace zensomat
