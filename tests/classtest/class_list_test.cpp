#include <gtest/gtest.h>

#include <functional>

#include "classtest/class_list.hpp"
#include "classtest/class_test_texts.hpp"
#include "common/errors.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

using Names = std::vector<std::string>;

TEST(ClassList, messyListsGiveTheNames) {
    const std::pair<std::string, Names> cases[] = {
        {"Anna\nBen\n", {"Anna", "Ben"}},
        {"\xEF\xBB\xBFJürgen\r\n\r\n  Ayşe Yılmaz  \r\n\r\n", {"Jürgen", "Ayşe Yılmaz"}},
        {"Anna\rBen\rCarl", {"Anna", "Ben", "Carl"}},
        {"NAME\nAnna\nName\n", {"Anna", "Name"}},  // a heading only in the first line
        {"Nachname;Vorname;Klasse\nMüller;Anna;6b\n;Leer\nSchmidt;Ben;6b\n", {"Müller", "Schmidt"}},
        {"\"Müller, Anna\",6b\n\"Der \"\"Kleine\"\"\",6b\nSchmidt,Ben\n",
         {"Müller, Anna", "Der \"Kleine\"", "Schmidt"}},
        {"Name\tPunkte\nAnna\t12\n\tohne Namen\nBen\t\t\n", {"Anna", "Ben"}},
        // Windows-1252 as an old spreadsheet saves it: ü, ß, €, Š, and a byte the code page
        // leaves out.
        {"J\xFCrgen\r\nMei\xDFner \x80\r\n\x8A\x65\x66ik\r\nX\x81Y\r\n",
         {"Jürgen", "Meißner €", "Šefik", "X\uFFFDY"}},
        // A spreadsheet's "Unicode text": UTF-16 little-endian with byte-order mark.
        {std::string("\xFF\xFE" "A\0n\0n\0a\0\t\0" "1\0\r\0\n\0\xFC\0" "b\0", 22), {"Anna", "üb"}},
        {"An\x01na\x7F\n", {"Anna"}},
        // Overrides of the writing direction would turn around what follows a name in a log;
        // the marks of direction belong to names in Arabic or Hebrew letters.
        {"\u202EAnna\u202C;6b\n"
         "\u2067\u05D3\u05E0\u05D4\u2069 \u200FBen\u202A\u202B\u202D\u2066\u2068\n",
         {"Anna", "\u05D3\u05E0\u05D4 \u200FBen"}},
        {"", {}},
        {"\n \n\t\n", {}},
    };
    for (const auto& [bytes, names] : cases) {
        EXPECT_EQ(parse_class_list(bytes), names) << bytes;
    }
}

TEST(ClassList, fileIsReadOrRefusedWithItsName) {
    const auto path = test::home() / "klasse 6b.csv";
    test::write_file(path, "Name;Geburtstag\nAnna;1.1.2014\n");
    EXPECT_EQ(read_class_list(path), Names{"Anna"});
    test::write_file(path, std::string(5 << 20, 'a'));
    EXPECT_THROW(read_class_list(path), Error);
    EXPECT_THROW(read_class_list(test::home() / "fehlt.txt"), Error);
}

// What the window would have to lay out is refused whole, with the line to look at; combining
// marks count one by one.
TEST(ClassList, aTextLongerThanTheLimitRefusesTheWholeListWithItsLine) {
    const std::string longest(MAX_TEXT_LENGTH, 'x');
    std::string too_long = "a";
    for (std::size_t i = 0; i < MAX_TEXT_LENGTH; ++i) {
        too_long += "\u0300";
    }
    EXPECT_EQ(parse_class_list("Anna\n" + longest + "\n"), (Names{"Anna", longest}));
    EXPECT_EQ(parse_pasted_results("1\n" + longest), (Names{"1", longest}));
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { parse_class_list("Anna\n\n" + too_long + ";6b\n"); },
         "In Zeile 3 steht ein Name mit mehr als 300 Zeichen."},
        {[&] { parse_pasted_pupils("Name\tPunkte\r\nAnna\t1\r\n" + too_long + "\t2\r\n"); },
         "In Zeile 3 steht ein Name mit mehr als 300 Zeichen."},
        {[&] { parse_pasted_results("1\n" + too_long + "\n"); },
         "In Zeile 2 steht ein Ergebnis mit mehr als 300 Zeichen."},
    };
    for (const auto& [parse, refusal] : cases) {
        try {
            parse();
            ADD_FAILURE() << "taken: " << refusal;
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), refusal);
        }
    }
    const auto path = test::home() / "klasse.txt";
    test::write_file(path, "Anna\n" + too_long + "\n");
    try {
        read_class_list(path);
        ADD_FAILURE() << "imported";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), "Die Klassenliste " + quoted_path(path) +
                                    " wird nicht importiert: In Zeile 2 steht ein Name mit mehr "
                                    "als 300 Zeichen.");
    }
}

TEST(PastedPupils, aTabPutsANumberIntoTheResult) {
    using Pasted = std::vector<PastedPupil>;
    const std::pair<std::string, Pasted> cases[] = {
        {"Anna\nBen", {{"Anna", std::nullopt}, {"Ben", std::nullopt}}},
        {"Anna\t12,5\r\nBen\t 7 \r\n\r\nCarl\tfehlt\r\n",
         {{"Anna", "12,5"}, {"Ben", "7"}, {"Carl", std::nullopt}}},
        {"Name\tPunkte\nAnna\t12.5\tgut\n", {{"Anna", "12.5"}}},
        {"\t3\n\t\n", {{"", "3"}}},
        {"Ben\t-2\n", {{"Ben", "-2"}}},  // a number, though no valid result: the cell says why
        {"\n\n", {}},
    };
    for (const auto& [text, pupils] : cases) {
        EXPECT_EQ(parse_pasted_pupils(text), pupils) << text;
    }
}

TEST(PastedResults, aBlankLineIsAPupilWithoutResultAndTheLastLineEndIsNoOne) {
    const std::pair<std::string, Names> cases[] = {
        {"12\n\n30\n", {"12", "", "30"}},
        {"12\r\n\r\n30\r\n\r\n\r\n", {"12", "", "30"}},
        {"\n 7,5 \tgut\n", {"", "7,5"}},
        {"fehlt\n", {"fehlt"}},  // not a number: the cell says why
        {"\n\n", {}},
    };
    for (const auto& [text, results] : cases) {
        EXPECT_EQ(parse_pasted_results(text), results) << text;
    }
}

TEST(PastedPupils, namesOfAnEarlierTestAreTakenInTableOrder) {
    ClassTest earlier;
    earlier.pupils = {{" Ben ", "3", false, "", 2}, {"", "4", false, "", 3}, {"Anna", "", true, "", 1}};
    EXPECT_EQ(pupil_names(earlier), (Names{"Ben", "Anna"}));
}

}  // namespace
}  // namespace zensomat
