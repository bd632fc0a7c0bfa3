#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "classtest/class_test_file.hpp"
#include "classtest/class_test_texts.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "storage/settings.hpp"
#include "tests/support/finished_within.hpp"
#include "tests/support/special_files.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

using test::lf;

std::string error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

ClassTest small_test() {
    ClassTest test;
    test.head = {"Bruchrechnen", "6b", {2026, 12, 16}, TestKind::Points, 50.0, 0.5,
                 "klassisches Diktat"};
    test.key = {"IHK",
                {{1, 92.0}, {2, 81.0}, {3, 67.0}, {4, 50.0}, {5, 30.0}, {6, 0.0}},
                {{"1", 0.0}, {"1-", 0.5}}};
    test.rule = {"drittel", 0.0};
    test.pupils = {{"Jürgen", "12,5", false, "", 1}, {"Ayşe", "", true, "krank", 2}};
    return test;
}

std::string small_test_file() {
    return lf(R"({
  "format": 1,
  "type": "zensomat-klassenarbeit",
  "head": {
    "subject": "Bruchrechnen",
    "class": "6b",
    "date": "2026-12-16",
    "kind": "points",
    "max_points": 50.0,
    "point_step": 0.5,
    "dictation_kind": "klassisches Diktat"
  },
  "key": {
    "name": "IHK",
    "percentages": {"1": 92.0, "2": 81.0, "3": 67.0, "4": 50.0, "5": 30.0, "6": 0.0},
    "limits": [["1", 0.0], ["1-", 0.5]]
  },
  "rule": {"id": "drittel", "own_percent": 0.0},
  "transferred_at": null,
  "pupils": [
    {"name": "Jürgen", "result": "12,5", "absent": false, "remark": "", "entry": 1},
    {"name": "Ayşe", "result": "", "absent": true, "remark": "krank", "entry": 2}
  ]
})");
}

TEST(ClassTestFile, isWrittenInItsFixedLayout) {
    EXPECT_EQ(class_test_text(small_test()), small_test_file());
    EXPECT_EQ(parse_class_test(small_test_file()), small_test());
}

TEST(ClassTestFile, everyPartOfATestReadsBackExactly) {
    ClassTest test = small_test();
    test.head = {"Diktat \"Frühling\" \\ 🌷", "", {2024, 2, 29}, TestKind::Dictation, 37.5, 0.25,
                 "Hördiktat"};
    test.key.name = "Angepasst";
    test.key.percentages = {{1, 99.99999999999999}, {2, 1e-300}, {3, -0.0}, {7, 1e22}};
    test.key.limits = {{"2+", 1.0}, {"ü\n", 0.1}, {"", 16.0}};
    test.rule = {"eigene", 33.3};
    test.transferred_at = TimeStamp{2026, 12, 16, 10, 5, 59};
    test.pupils = {{"Zeile\r\neins\ttab\x01", " 12.5 ", false, "a\\b\"c", -3},
                   {"", "x", true, "", std::numeric_limits<int>::max()}};
    const std::string text = class_test_text(test);
    EXPECT_EQ(parse_class_test(text), test);
    EXPECT_EQ(class_test_text(parse_class_test(text)), text);

    test.pupils.clear();
    EXPECT_EQ(parse_class_test(class_test_text(test)), test);
}

TEST(ClassTestFile, refusesWhatIsNotOneOfItsFilesWithTheReason) {
    const std::string file = small_test_file();
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = file;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string foreign = "Die Datei ist keine Zensomat-Klassenarbeit.";
    const std::string damaged = "Die Datei ist beschädigt: ";
    const std::pair<std::string, std::string> cases[] = {
        {"", foreign},
        {"\x89PNG\r\n\x1a\n", foreign},
        {"[1, 2]", foreign},
        {R"({"format": 1, "type": "zensomat-notenschluessel"})", foreign},
        {replaced("\"format\": 1", "\"format\": 2"),
         "Die Datei wurde mit einer neueren Version von Zensomat gespeichert (Format 2)."},
        {R"({"type": "zensomat-klassenarbeit", "format": 17, "ganz": ["anders"]})",
         "Die Datei wurde mit einer neueren Version von Zensomat gespeichert (Format 17)."},
        {replaced("\"format\": 1", "\"format\": 0"), damaged + "„format“ fehlt oder ist ungültig."},
        {file.substr(0, file.size() / 2), damaged + "Kein gültiges JSON (bei Byte"},
        {replaced("2026-12-16", "2026-02-30"), damaged + "„head.date“ fehlt oder ist ungültig."},
        {replaced("\"points\"", "\"punkte\""), damaged + "„head.kind“ fehlt oder ist ungültig."},
        {replaced("\"point_step\": 0.5", "\"point_step\": 0.3"),
         damaged + "„head.point_step“ fehlt oder ist ungültig."},
        {replaced("\"max_points\": 50.0", "\"max_points\": 1e999"),
         damaged + "Kein gültiges JSON (bei Byte"},
        {replaced("\"2\": 81.0", "\"02\": 81.0"), damaged + "„key.percentages“ fehlt oder ist ungültig."},
        {replaced("[\"1-\", 0.5]", "[\"1-\"]"), damaged + "„key.limits“ fehlt oder ist ungültig."},
        {replaced("\"drittel\"", "\"viertel\""), damaged + "„rule.id“ fehlt oder ist ungültig."},
        {replaced("null", "\"16.12.2026 10:05\""), damaged + "„transferred_at“ fehlt oder ist ungültig."},
        {replaced("\"absent\": true", "\"absent\": \"ja\""),
         damaged + "„pupils[1].absent“ fehlt oder ist ungültig."},
        {replaced("\"entry\": 1", "\"entry\": 1.5"), damaged + "„pupils[0].entry“ fehlt oder ist ungültig."},
        {replaced("\"Jürgen\"", "\"J\xFCrgen\""), damaged + "Kein gültiges JSON (bei Byte"},
        {replaced("\"Jürgen\"", "\"J\\udf33rgen\""), damaged + "Kein gültiges JSON (bei Byte"},
        {replaced("\"Jürgen\"", std::string("\"J\0rgen\"", 8)), damaged + "Sie enthält ein Nullzeichen."},
        {replaced("\"limits\": [", "\"limits\": [[[[[[[") ,
         damaged + "Sie ist tiefer verschachtelt als jede Datei von Zensomat."},
        // A name twice: the first would hide what the second holds.
        {replaced("\"pupils\": [", "\"pupils\": [],\n  \"pupils\": ["),
         damaged + "„pupils“ kommt mehrfach vor."},
        {replaced("\"entry\": 2}", "\"entry\": 2, \"name\": \"Ben\"}"),
         damaged + "„pupils[1].name“ kommt mehrfach vor."},
        {replaced("\"6\": 0.0}", "\"6\": 0.0, \"1\": 90.0}"),
         damaged + "„key.percentages.1“ kommt mehrfach vor."},
    };
    // Where the parser stopped is its own business; the reason is what counts.
    for (const auto& [text, reason] : cases) {
        const std::string actual = error_of([&] { parse_class_test(text); });
        if (reason.ends_with('.')) {
            EXPECT_EQ(actual, reason) << text.substr(0, 60);
        } else {
            EXPECT_TRUE(actual.starts_with(reason) && actual.ends_with(").")) << actual;
        }
    }
    EXPECT_EQ(parse_class_test("\xEF\xBB\xBF" + file), small_test());
}

// A text laid out in the window costs by its code points, so a letter with 299 accents is as
// long as it may be.
TEST(ClassTestFile, textsLongerThanTheLimitAreRefusedWithTheirPlace) {
    std::string longest = "A";
    for (std::size_t i = 1; i < MAX_TEXT_LENGTH; ++i) {
        longest += "\u0301";
    }
    const std::pair<std::string, std::string> cases[] = {
        {"\"Jürgen\"", "pupils[0].name"}, {"\"12,5\"", "pupils[0].result"},
        {"\"krank\"", "pupils[1].remark"},  {"\"Bruchrechnen\"", "head.subject"},
        {"\"6b\"", "head.class"},           {"\"IHK\"", "key.name"},
    };
    for (const auto& [from, where] : cases) {
        std::string text = small_test_file();
        text.replace(text.find(from), from.size(), "\"" + longest + "\"");
        EXPECT_EQ(error_of([&] { parse_class_test(text); }), "(no error)") << where;
        text.insert(text.find(longest), "\u0301");
        EXPECT_EQ(error_of([&] { parse_class_test(text); }),
                  "Die Datei ist beschädigt: „" + where + "“ ist länger als 300 Zeichen.");
    }
}

// Written by hand or by an older version: an override of the writing direction would turn
// around what follows the name in a result log or on a printout. Nothing else of it changes.
TEST(ClassTestFile, namesAreReadWithoutOverridesOfTheWritingDirection) {
    std::string text = small_test_file();
    const auto replace = [&text](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    replace("\"Jürgen\"", "\"\\u202eJ\u202Drgen\u202C \u200F\u2066x\u2069\"");
    replace("\"krank\"", "\"\u202Ekrank\"");
    const ClassTest test = parse_class_test(text);
    EXPECT_EQ(test.pupils[0].name, "Jrgen \u200Fx");
    EXPECT_EQ(test.pupils[1].remark, "\u202Ekrank");
}

TEST(ClassTestFile, refusedFileIsNamedAndLeftExactlyAsItWas) {
    const std::filesystem::path path = test::home() / "Noten" / "Neuer Test.zkl";
    std::string newer = small_test_file();
    newer.replace(newer.find("\"format\": 1"), 11, "\"format\": 2");
    test::write_file(path, newer);
    const auto written = std::filesystem::last_write_time(path);
    EXPECT_EQ(error_of([&] { read_class_test(path); }),
              "Die Klassenarbeit „" + path_to_utf8(path) +
                  "“ kann nicht geöffnet werden: Die Datei wurde mit einer neueren Version von "
                  "Zensomat gespeichert (Format 2).");
    EXPECT_EQ(test::read_file(path), newer);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                            std::filesystem::directory_iterator()),
              1);

    EXPECT_EQ(error_of([&] { read_class_test(test::home() / "fehlt.zkl"); }),
              "Die Klassenarbeit „" + path_to_utf8(test::home() / "fehlt.zkl") +
                  "“ kann nicht geöffnet werden: Die Datei gibt es nicht.");
}

TEST(ClassTestFile, pipeOrEndlessDeviceIsRefusedAtOnceWithItsName) {
    for (const auto& path : test::make_special_files(test::home(), ".zkl")) {
        const std::optional<std::string> refusal =
            test::finished_within(std::chrono::seconds(5), [path] {
                return error_of([path] { read_class_test(path); });
            });
        EXPECT_EQ(refusal.value_or("(still reading after 5 s)"),
                  "Die Klassenarbeit „" + path_to_utf8(path) +
                      "“ kann nicht geöffnet werden: Das ist keine gewöhnliche Datei.");
    }
}

// Mode bits exist on POSIX only; on Windows a file's readers follow the ACL of its folder.
#ifndef _WIN32
// A class test holds pupils' names and grades: a grade book's page, for its owner's eyes
// unless the owner decided otherwise.
TEST(ClassTestFile, newFileIsForItsOwnerOnlyAndAReplacedOneKeepsItsMode) {
    using std::filesystem::perms;
    const std::filesystem::path path = test::home() / "arbeit.zkl";
    const auto mode = [&] { return std::filesystem::status(path).permissions(); };
    write_class_test(path, small_test());
    EXPECT_EQ(mode(), perms::owner_read | perms::owner_write);
    ClassTest edited = small_test();
    edited.pupils[0].result = "13";
    write_class_test(path, edited);
    EXPECT_EQ(mode(), perms::owner_read | perms::owner_write);
    std::filesystem::permissions(path, perms::group_read, std::filesystem::perm_options::add);
    write_class_test(path, small_test());
    EXPECT_EQ(mode(), perms::owner_read | perms::owner_write | perms::group_read);
}
#endif

TEST(ClassTestFile, readOnlyFileIsNeverReplaced) {
    const std::filesystem::path path = test::home() / "arbeit.zkl";
    write_class_test(path, small_test());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    ClassTest edited = small_test();
    edited.pupils[0].result = "13";
    EXPECT_EQ(error_of([&] { write_class_test(path, edited); }),
              "Die Klassenarbeit „" + path_to_utf8(path) +
                  "“ ist schreibgeschützt und wird deshalb nicht gespeichert.");
    EXPECT_EQ(test::read_file(path), small_test_file());
}

TEST(ClassTestFile, failedWriteKeepsTheOldFile) {
    const std::filesystem::path path = test::home() / "arbeit.zkl";
    write_class_test(path, small_test());
    EXPECT_EQ(read_class_test(path), small_test());

    ClassTest edited = small_test();
    edited.pupils[0].result = "13";
    test_hooks::fail_write_to(path);
    EXPECT_THROW(write_class_test(path, edited), Error);
    EXPECT_EQ(test::read_file(path), small_test_file());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test::home()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind

    write_class_test(path, edited);
    EXPECT_EQ(read_class_test(path), edited);
}

TEST(ClassTestFile, whatNoFileCanHoldIsRefusedBeforeWriting) {
    const std::filesystem::path path = test::home() / "arbeit.zkl";
    ClassTest test = small_test();
    test.head.max_points = std::nan("");
    EXPECT_THROW(write_class_test(path, test), Error);
    test = small_test();
    test.head.date = {2026, 2, 29};
    EXPECT_THROW(write_class_test(path, test), Error);
    test = small_test();
    test.pupils[0].name = "J\xFCrgen";  // Latin-1, not UTF-8
    EXPECT_THROW(write_class_test(path, test), Error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ClassTestFile, newFilesGoToTheCsvFolderUnderAUniqueName) {
    const std::filesystem::path folder = test::home() / "Noten";
    const Settings settings(path_to_utf8(folder), path_to_utf8(folder));
    const auto name_for = [&](std::string subject, std::string class_name) {
        ClassTest test = small_test();
        test.head.subject = std::move(subject);
        test.head.class_name = std::move(class_name);
        return path_to_utf8(new_class_test_path(settings, test).filename());
    };
    EXPECT_EQ(name_for("Bruchrechnen", "6b"), "Bruchrechnen_6b_2026-12-16.zkl");
    EXPECT_EQ(name_for(" Mathe/Physik: Teil 1? ", "6b"), "Mathe_Physik_ Teil 1__6b_2026-12-16.zkl");
    EXPECT_EQ(name_for("", "6b"), "Klassenarbeit_6b_2026-12-16.zkl");
    EXPECT_EQ(name_for("Englisch", "  "), "Englisch_2026-12-16.zkl");
    EXPECT_EQ(name_for("..", ""), "Klassenarbeit_2026-12-16.zkl");
    EXPECT_EQ(name_for(".profil", "5a."), "_profil_5a_2026-12-16.zkl");
    EXPECT_EQ(name_for(std::string(70, 'x'), ""), std::string(59, 'x') + "…_2026-12-16.zkl");

    EXPECT_TRUE(std::filesystem::is_directory(folder));
    test::write_file(folder / "Bruchrechnen_6b_2026-12-16.zkl", "");
    EXPECT_EQ(name_for("Bruchrechnen", "6b"), "Bruchrechnen_6b_2026-12-16 (2).zkl");
    test::write_file(folder / "Bruchrechnen_6b_2026-12-16 (2).zkl", "");
    EXPECT_EQ(name_for("Bruchrechnen", "6b"), "Bruchrechnen_6b_2026-12-16 (3).zkl");
}

}  // namespace
}  // namespace zensomat
