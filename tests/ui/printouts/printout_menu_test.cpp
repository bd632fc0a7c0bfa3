#include <QMenu>
#include <QPrinter>

#include <fstream>
#include <sstream>

#include "classtest/printout_head.hpp"
#include "common/platform.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/printouts/printout_menu.hpp"
#include "ui/printouts/result_slips_printout.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

using Box = FakeDesktopServices::Box;

// Names in the scripts a German class has, a Yoruba one whose grave accent has no
// precomposed letter with the dotted O, so that it stays a combining mark (U+0300), and
// German ones that a font would print with ligatures (ff, ffi, fl).
const std::vector<std::string> WORLD_NAMES = {
    "Şükrü Yıldız", "İlkay Güneş",  "Łucja Wąs", "Čeněk Řezníček", "Ελένη Παπαδοπούλου",
    "Алексей Смирнов", "\xe1\xbb\x8c\xcc\x80l\xc3\xa1 Ad\xc3\xa9", "Steffi Hoffmann",
    "Raffael Pflüger"};

// 30 pupils with 50, 48,5, 47 … 6,5 points: the names above first; one absent, one without
// a result. With the IHK key 13 of the 28 graded papers are 5 or 6 (under 25 points).
ClassTest class_of_thirty() {
    ClassTest test;
    test.head.subject = "Bruchrechnen";
    test.head.class_name = "6b";
    test.head.date = {2026, 12, 16};
    test.key = {"IHK", {{1, 92.0}, {2, 81.0}, {3, 67.0}, {4, 50.0}, {5, 30.0}, {6, 0.0}},
                default_error_limits()};
    test.rule = {"drittel", 0.0};
    std::vector<std::string> names = WORLD_NAMES;
    for (int i = static_cast<int>(names.size()); i < 30; ++i) {
        names.push_back("Kind " + std::to_string(i + 1));
    }
    for (int i = 0; i < 30; ++i) {
        const int halves = 100 - 3 * i;
        const std::string points = std::to_string(halves / 2) + (halves % 2 ? ",5" : "");
        Pupil pupil{names[i], points, false, "", i + 1};
        if (i == 0) {
            pupil.remark = "Sauber und vollständig gerechnet.";
        }
        if (i == 10) {
            pupil.absent = true;
        }
        if (i == 11) {
            pupil.result.clear();
        }
        test.pupils.push_back(pupil);
    }
    return test;
}

enum class Reading { InOrder, AsLaidOut };

// The text of each page, as pdftotext gives it back (pages end with a form feed). Read as
// laid out, a label and its value stay on one line whatever gap the fonts leave between
// their columns.
std::vector<std::string> pages_of(const std::filesystem::path& pdf,
                                  Reading reading = Reading::InOrder) {
    std::vector<std::string> options = {"-enc", "UTF-8"};
    if (reading == Reading::AsLaidOut) {
        options.push_back("-layout");
    }
    const test::ToolRun run = test::run_pdf_tool(PDFTOTEXT_EXECUTABLE, options, pdf, {"-"});
    EXPECT_TRUE(run.finished) << run.complaints;
    const std::string& text = run.output;
    std::vector<std::string> pages;
    std::istringstream stream(text);
    std::string page;
    while (std::getline(stream, page, '\f')) {
        pages.push_back(page);
    }
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) {
        pages.pop_back();
    }
    return pages;
}

int page_count(const std::filesystem::path& pdf) {
    const std::string info = test::run_pdf_tool(PDFINFO_EXECUTABLE, {}, pdf).output;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Wrapped lines and the blank lines between columns read as single blanks.
std::string squeezed(const std::string& text) {
    std::string result;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!result.empty() && result.back() != ' ')) {
            result += blank ? ' ' : c;
        }
    }
    return result;
}

int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + word.size())) {
        ++count;
    }
    return count;
}

class PrintoutMenuTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        if (!test::pdf_tool_reachable(PDFTOTEXT_EXECUTABLE) ||
            !test::pdf_tool_reachable(PDFINFO_EXECUTABLE)) {
            GTEST_SKIP() << "poppler-utils is not installed";
        }
        menu = new QMenu(content.get());
        menu->setObjectName(QStringLiteral("file_menu"));
        new PrintoutMenu(menu, settings, desktop, [this] { return test; });
    }

    // "Als PDF speichern …" of a printout into `file`.
    void save(const char* what, const std::filesystem::path& file) {
        desktop.files.push_back(file);
        child<QAction>(menu, (std::string("save_") + what + "_action").c_str())->trigger();
    }

    ClassTest test = class_of_thirty();
    QMenu* menu = nullptr;
};

TEST_F(PrintoutMenuTest, eachPrintoutHasItsSubmenu) {
    EXPECT_EQ(menu_texts(menu), (std::vector<std::string>{"Notenschlüssel", "Notenspiegel",
                                                          "Ergebniszettel"}));
    for (const char* name : {"key_table_menu", "distribution_sheet_menu"}) {
        EXPECT_EQ(menu_texts(child<QMenu>(menu, name)),
                  (std::vector<std::string>{"Drucken …", "Als PDF speichern …"}));
    }
    EXPECT_EQ(menu_texts(child<QMenu>(menu, "slips_menu")),
              (std::vector<std::string>{"Drucken …", "Als PDF speichern …", "---",
                                        "Notenspiegel auf Zetteln zeigen"}));
    EXPECT_TRUE(child<QAction>(menu, "slips_distribution_action")->isCheckable());
}

// Each printout as PDF, read back: what it must show, on how many pages.
TEST_F(PrintoutMenuTest, eachPdfReadsBackWithItsTextsOnA4) {
    struct Case {
        const char* what;
        int pages;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"key_table", 1,
         {"Notenschlüssel – Bruchrechnen 6b", "IHK: 1 ab 92 %, 2 ab 81 %", "Prozent",
          "47 – 50", "94,0 – 100,0 %", "ungenügend", "0 – 14,5", "0,0 – 29,0 %"}},
        {"distribution_sheet", 1,
         {"Notenspiegel – Bruchrechnen 6b", "1 (sehr gut)", "Durchschnitt:", "Gefehlt:",
          "Ohne gültiges Ergebnis:", "Anteil 5 und 6:",
          "13 von 28 Arbeiten (46,4 %) mit 5 oder 6 – mehr als ein Drittel: Genehmigung der "
          "Schulleitung nötig",
          "Lehrkraft",
          "Kenntnis genommen / genehmigt (Schulleitung)", "Datum"}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = home() / (std::string(c.what) + ".pdf");
        save(c.what, file);
        ASSERT_EQ(desktop.opened_files.back(), file) << c.what;
        EXPECT_EQ(page_count(file), c.pages) << c.what;
        const std::vector<std::string> pages = pages_of(file);
        ASSERT_FALSE(pages.empty()) << c.what;
        const std::string page = squeezed(pages[0]);
        for (const std::string& text : c.texts) {
            EXPECT_NE(page.find(text), std::string::npos) << c.what << ": " << text << "\n"
                                                          << page;
        }
    }
    // A dictation's key in three columns; every count above the last limit gets a 6.
    test.head.kind = TestKind::Dictation;
    test.key.name = "Standard";
    const std::filesystem::path dictation = home() / "diktat.pdf";
    save("key_table", dictation);
    EXPECT_EQ(page_count(dictation), 1);
    const std::string page = squeezed(pages_of(dictation, Reading::AsLaidOut).at(0));
    for (const char* text : {"Art: Diktat (klassisches Diktat)", "Note Beschreibung Fehler",
                             "3 befriedigend 3,5 – 5,5", "6 ungenügend ab 16"}) {
        EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
    }
    EXPECT_EQ(page.find("Prozent"), std::string::npos);

    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(desktop.save_choosers.front().title, "Notenschlüssel als PDF speichern");
    EXPECT_EQ(desktop.save_choosers.front().suggested_path,
              home() / "PDF" / path_from_utf8("Notenschlüssel_Bruchrechnen_6b_2026-12-16.pdf"));
    EXPECT_EQ(desktop.save_choosers.front().filter, "PDF-Dateien (*.pdf)");
}

// 28 slips, four to a page: seven pages, every name exactly as typed, each slip whole on
// one page with its result and grade, in table order.
void expect_whole_slips(const std::filesystem::path& file, bool with_distribution) {
    EXPECT_EQ(page_count(file), 7);
    const std::vector<std::string> pages = pages_of(file);
    ASSERT_EQ(pages.size(), 7u);
    const ClassTest test = class_of_thirty();
    std::size_t page = 0;
    int on_page = 0;
    for (const Pupil& pupil : test.pupils) {
        if (pupil.absent || pupil.result.empty()) {
            EXPECT_EQ(occurrences(pages[0] + pages[1] + pages[2], pupil.name), 0) << pupil.name;
            continue;
        }
        if (on_page == SLIPS_PER_PAGE) {
            ++page;
            on_page = 0;
        }
        ASSERT_LT(page, pages.size());
        EXPECT_EQ(occurrences(pages[page], pupil.name), 1) << pupil.name << "\n" << pages[page];
        ++on_page;
    }
    for (const std::string& text : pages) {
        const int slips = occurrences(text, "Bruchrechnen 6b · Lernzielkontrolle · 16.12.2026");
        EXPECT_EQ(occurrences(text, "Ergebnis: "), slips);
        EXPECT_EQ(occurrences(text, "Note: "), slips);
        EXPECT_EQ(occurrences(text, "Notenspiegel: 1: "), with_distribution ? slips : 0);
    }
    EXPECT_EQ(occurrences(pages[0], "Bemerkung: Sauber und vollständig gerechnet."), 1);
    EXPECT_EQ(occurrences(pages[0], "Ergebnis: 50 von 50 Punkten (100,0 %)"), 1);
    EXPECT_EQ(occurrences(pages[0], "Note: sehr gut (1)\n"), 3);  // 50, 48,5 and 47 points
}

TEST_F(PrintoutMenuTest, slipsAsPdfKeepEveryNameAndEverySlipWhole) {
    const std::filesystem::path file = home() / "zettel.pdf";
    save("slips", file);
    expect_whole_slips(file, false);
}

// Mode bits exist on POSIX only; on Windows a file's readers follow the ACL of its folder.
#ifndef _WIN32
// Slips carry names and grades: a PDF of them is for its owner's eyes.
TEST_F(PrintoutMenuTest, aPdfIsForItsOwnerOnly) {
    const std::filesystem::path file = home() / "zettel.pdf";
    save("slips", file);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
#endif

TEST_F(PrintoutMenuTest, aLongRemarkIsShortenedAndLeavesTheDistributionOnItsSlip) {
    std::string remark;
    for (int i = 0; i < 80; ++i) {
        remark += "Sehr gründlich gearbeitet. ";
    }
    test.pupils[0].remark = remark;
    child<QAction>(menu, "slips_distribution_action")->setChecked(true);
    const std::filesystem::path file = home() / "lang.pdf";
    save("slips", file);
    const std::vector<std::string> pages = pages_of(file);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(occurrences(pages[0], "Notenspiegel: 1: "), SLIPS_PER_PAGE) << pages[0];
    EXPECT_EQ(occurrences(pages[0], "…"), 1) << pages[0];
    EXPECT_LT(occurrences(pages[0], "gründlich"), 80);
}

// The print dialog gets the same pages; here its printer writes a PDF file.
TEST_F(PrintoutMenuTest, printingPaintsTheSlipsOnThePrinter) {
    child<QAction>(menu, "slips_distribution_action")->setChecked(true);
    child<QAction>(menu, "print_slips_action")->trigger();
    ASSERT_EQ(desktop.print_jobs.size(), 1u);
    EXPECT_EQ(desktop.print_jobs[0].title, "Ergebniszettel – Bruchrechnen 6b");
    const std::filesystem::path file = home() / "gedruckt.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qs(path_to_utf8(file)));
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    desktop.print_jobs[0].paint(printer);
    expect_whole_slips(file, true);
    EXPECT_TRUE(desktop.boxes.empty());
}

// U+0378 is no character yet, so no font has it: on paper it would be missing or a box. The
// slips print names, the sheets none; absent pupils get no slip.
TEST_F(PrintoutMenuTest, namesNoFontCanDrawAreAskedAboutBeforePrintingOrSaving) {
    const std::string missing = "\u0378";
    const std::string hidden = " enthält Zeichen, die keine Schrift auf diesem Computer "
                               "drucken kann. Im Ausdruck fehlen sie oder erscheinen als leere "
                               "Kästchen.\n\n";
    test.pupils[1].name += missing;
    test.pupils[10].name += missing;
    child<QAction>(menu, "print_slips_action")->trigger();
    save("slips", home() / "nein.pdf");
    EXPECT_EQ(desktop.boxes,
              (std::vector<Box>{
                  {"yes_no", "Ergebniszettel",
                   "Der Name „İlkay Güneş" + missing + "“" + hidden + "Trotzdem drucken?"},
                  {"yes_no", "Ergebniszettel",
                   "Der Name „İlkay Güneş" + missing + "“" + hidden +
                       "Trotzdem als PDF speichern?"}}));
    EXPECT_TRUE(desktop.print_jobs.empty());
    EXPECT_TRUE(desktop.save_choosers.empty());
    EXPECT_FALSE(std::filesystem::exists(home() / "nein.pdf"));

    for (const int pupil : {3, 4, 5, 6}) {
        test.pupils[pupil].name += missing;
    }
    desktop.boxes.clear();
    desktop.files.clear();
    desktop.answers = {true, true};
    child<QAction>(menu, "print_slips_action")->trigger();
    save("slips", home() / "ja.pdf");
    save("key_table", home() / "schluessel.pdf");
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].text, "Die Namen „İlkay Güneş" + missing + "“, „Čeněk Řezníček" +
                                         missing + "“, „Ελένη Παπαδοπούλου" + missing +
                                         "“ und 2 weitere enthalten Zeichen, die keine Schrift "
                                         "auf diesem Computer drucken kann. Im Ausdruck fehlen "
                                         "sie oder erscheinen als leere Kästchen.\n\n"
                                         "Trotzdem drucken?");
    EXPECT_EQ(desktop.print_jobs.size(), 1u);
    EXPECT_EQ(page_count(home() / "ja.pdf"), 7);
    EXPECT_EQ(page_count(home() / "schluessel.pdf"), 1);
}

TEST_F(PrintoutMenuTest, aNameWithoutThePdfEndingGetsItAndAnExistingFileIsAskedAbout) {
    // A dot in the name is no ending: the file still gets its ".pdf".
    const std::filesystem::path file = home() / "Schlüssel KA 2.1.pdf";
    save("key_table", home() / "Schlüssel KA 2.1");
    EXPECT_EQ(page_count(file), 1);
    EXPECT_TRUE(desktop.boxes.empty());
    const std::string first = read_file(file);
    test.head.max_points = 40.0;
    desktop.answers.push_back(false);
    save("key_table", home() / "Schlüssel KA 2.1");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, "yes_no");
    EXPECT_EQ(desktop.boxes[0].text,
              "Die Datei „" + path_to_utf8(file) + "“ gibt es schon. Ersetzen?");
    EXPECT_EQ(read_file(file), first);
    EXPECT_EQ(desktop.opened_files.size(), 1u);
}

TEST_F(PrintoutMenuTest, aFailedWriteSaysWhyAndKeepsNothingHalfWritten) {
    const std::filesystem::path folder = home() / "schon ein Ordner.pdf";
    std::filesystem::create_directories(folder);
    save("key_table", folder);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].kind, "error");
    EXPECT_EQ(desktop.boxes[0].title, "Fehler");
    EXPECT_TRUE(desktop.boxes[0].text.starts_with("Die PDF-Datei konnte nicht gespeichert werden:\n"))
        << desktop.boxes[0].text;
    EXPECT_TRUE(desktop.opened_files.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // Cancelling the chooser writes nothing; a test that cannot grade says why.
    child<QAction>(menu, "save_key_table_action")->trigger();
    EXPECT_EQ(desktop.boxes.size(), 1u);
    test.head.max_points = 0.0;
    save("key_table", home() / "nie.pdf");
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"error", "Fehler",
                   "Notenschlüssel kann nicht erstellt werden:\n"
                   "Die Maximalpunktzahl muss eine positive Zahl sein."}));
    EXPECT_FALSE(std::filesystem::exists(home() / "nie.pdf"));
}

}  // namespace
}  // namespace zensomat::test
