#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <system_error>

#include "common/atomic_file.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "tests/support/temp_home.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zensomat {
namespace {

std::size_t files_in(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(AtomicFile, replacesTheWholeFile) {
    const auto target = test::home() / "a.txt";
    test::write_file(target, "old content that is longer");
    write_file_atomically(target, "new");
    EXPECT_EQ(test::read_file(target), "new");
    EXPECT_EQ(files_in(test::home()), 1u);
}

// Mode bits exist on POSIX only; on Windows a file's readers follow the ACL of its folder.
#ifndef _WIN32
TEST(AtomicFile, replacementKeepsTheModeOfTheFileItReplaces) {
    using std::filesystem::perms;
    const auto target = test::home() / "a.txt";
    // Private, shared with the group on purpose, read-only: each stays as its owner made it.
    for (const perms mode : {perms::owner_read | perms::owner_write,
                             perms::owner_read | perms::owner_write | perms::group_read,
                             perms::owner_read | perms::group_read}) {
        test::write_file(target, "old");
        std::filesystem::permissions(target, mode);
        write_file_atomically(target, "new");
        EXPECT_EQ(test::read_file(target), "new");
        EXPECT_EQ(std::filesystem::status(target).permissions(), mode)
            << static_cast<unsigned>(mode);
    }
}

TEST(AtomicFile, replacementKeepsTheOwnerAndGroupWhereTheSystemAllows) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    const auto target = test::home() / "a.txt";
    test::write_file(target, "old");
    ASSERT_EQ(chown(target.c_str(), 4321, 4322), 0);
    write_file_atomically(target, "new");
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
}
#endif

TEST(AtomicFile, failedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const auto target = test::home() / "a.txt";
    test::write_file(target, "old");
    test_hooks::fail_write_to(target);
    EXPECT_THROW(write_file_atomically(target, "new"), Error);
    EXPECT_EQ(test::read_file(target), "old");
    EXPECT_EQ(files_in(test::home()), 1u);
}

TEST(AtomicFile, folderInPlaceOfTheTargetFailsCleanly) {
    const auto target = test::home() / "a.txt";
    std::filesystem::create_directory(target);
    EXPECT_THROW(write_file_atomically(target, "new"), Error);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(files_in(test::home()), 1u);
}

TEST(AtomicFile, missingFolderIsAFailure) {
    EXPECT_THROW(write_file_atomically(test::home() / "nope" / "a.txt", "x"), Error);
}

TEST(FileIo, createFoldersFailsWhenAFileIsInTheWay) {
    test::write_file(test::home() / "blocker", "x");
    EXPECT_THROW(create_folders(test::home() / "blocker" / "sub"), Error);
    EXPECT_THROW(create_folders(test::home() / "blocker"), Error);
    EXPECT_NO_THROW(create_folders(test::home() / "new" / "deep"));
    EXPECT_NO_THROW(create_folders(test::home() / "new" / "deep"));
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

TEST(FileIo, deleteFileRemovesFilesButNeverFolders) {
    const auto file = test::home() / "a.csv";
    test::write_file(file, "x");
    delete_file(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_THROW(delete_file(file), Error);  // vanished meanwhile

    const auto folder = test::home() / "b.csv";
    std::filesystem::create_directory(folder);
    EXPECT_THROW(delete_file(folder), Error);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

TEST(AtomicFile, piecesBecomeTheFileOnlyWithTheCommit) {
    const auto target = test::home() / "a.txt";
    test::write_file(target, "old");
    {
        AtomicFile file(target);
        file.write("new ");
        file.write("content");
        EXPECT_EQ(test::read_file(target), "old");
    }  // abandoned, as when drawing fails half-way
    EXPECT_EQ(test::read_file(target), "old");
    EXPECT_EQ(files_in(test::home()), 1u);

    AtomicFile file(target);
    file.write("new ");
    file.write("content");
    file.commit();
    EXPECT_EQ(test::read_file(target), "new content");
    EXPECT_EQ(files_in(test::home()), 1u);
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(path_to_utf8(entry.path().filename()));
    }
    return names;
}

// What a writer killed in the middle of its work leaves behind.
TEST(AtomicFile, leftoversOfTheTargetGoWithItsNextWrite_butNotThoseOfRunningWriters) {
    const auto folder = test::home();
    AtomicFile running(folder / "a.txt");
    running.write("from the running writer");
    const std::set<std::string> running_temporary = names_in(folder);
    ASSERT_EQ(running_temporary.size(), 1u);

    const std::set<std::string> others = {
        ".b.txt.tmp-0123456789ab",  // another target's
        ".a.txt.tmp-0123456789",    // no name a writer gives
        ".a.txt.tmp-0123456789abc",
        "a.txt.tmp-0123456789ab",
    };
    for (const std::string& name : others) {
        test::write_file(folder / name, "x");
    }
    test::write_file(folder / ".a.txt.tmp-0123456789ab", "left by a killed writer");
    test::write_file(folder / ".a.txt.tmp-fedcba987654", "and by another one");
    write_file_atomically(folder / "a.txt", "first");
    EXPECT_EQ(test::read_file(folder / "a.txt"), "first");

    std::set<std::string> expected = others;
    expected.insert(running_temporary.begin(), running_temporary.end());
    expected.insert("a.txt");
    EXPECT_EQ(names_in(folder), expected);

    running.commit();  // its file was left alone
    EXPECT_EQ(test::read_file(folder / "a.txt"), "from the running writer");
}

TEST(FileIo, fullDiskFoundAtTheFlushIsAFailure) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    // The bytes fit into the C library's buffer, so only the flush meets the full disk.
    EXPECT_THROW(append_to_file("/dev/full", "eine Zeile\n"), Error);
}

TEST(Messages, overlongPathsAndInputsAreShortenedInTheMiddle) {
    const std::string home = path_to_utf8(test::home());
    const std::string x(100'000, 'x');
    const auto file = test::home() / x / "gesamt_export.pdf";
    const std::string separator = path_to_utf8(std::filesystem::path("/").make_preferred());
    struct Case {
        std::string begins;
        std::string ends;
        std::function<void()> fail;
    };
    // The system's own words for a path that long differ between systems; the text
    // before them is ours.
    const Case cases[] = {
        {"Die Datei „" + home, separator + "gesamt_export.pdf“ kann nicht geschrieben werden: ",
         [&] {
             throw file_error(file, "kann nicht geschrieben werden",
                              std::make_error_code(std::errc::io_error));
         }},
        {"Der Ordner „" + home, "xxx“ kann nicht angelegt werden: ",
         [&] { create_folders(test::home() / x); }},
        {"„" + home, "xxx" + separator + "gesamt_export.pdf“: ", [&] { delete_file(file); }},
        {"„" + std::string(100, 'x') + "…" + std::string(99, 'x') + "“ ist keine gültige Zahl.",
         "", [&] { parse_decimal_input(x); }},
    };
    for (const Case& c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << "no failure for " << c.begins;
        } catch (const Error& error) {
            const std::string text = error.what();
            EXPECT_TRUE(text.starts_with(c.begins)) << text;
            const std::size_t ours = text.rfind(c.ends);
            ASSERT_NE(ours, std::string::npos) << text;
            const std::string system_words = text.substr(ours + c.ends.size());
            EXPECT_EQ(system_words.find("“"), std::string::npos) << text;
            EXPECT_EQ(system_words.empty(), c.ends.empty()) << text;
            EXPECT_NE(text.find("…"), std::string::npos) << text;
            EXPECT_LT(text.size(), 400u) << text;
        }
    }
}

}  // namespace
}  // namespace zensomat
