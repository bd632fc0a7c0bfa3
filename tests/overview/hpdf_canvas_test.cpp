/*
 * Checks the PDF output with the real library instead of a recording canvas. The first tests drive
 * a canvas directly or run one export and look at raw bytes. The RealPdf tests write logs, export
 * them, let poppler's pdftotext and pdffonts read the file back, and compare word positions and
 * embedded fonts with the expected layout. They skip themselves where those tools, or the fonts
 * one of them needs, are not installed. Clock settings and log rows must be in place before the
 * export, because both end up in the drawn pages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/time_stamp.hpp"
#include "overview/hpdf_canvas.hpp"
#include "overview/overview_export.hpp"
#include "overview/overview_report.hpp"
#include "storage/result_logs.hpp"
#include "tests/overview/log_fixtures.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

TEST(HpdfCanvas, unknownFont_throwsAReadableError) {
    const auto canvas = make_hpdf_canvas(PAGE_WIDTH, PAGE_HEIGHT);
    ASSERT_TRUE(canvas);
    try {
        canvas->set_font("Comic Sans", 10);
        // Without this line a set_font that accepts the name would let the test pass without
        // having compared anything.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Das PDF konnte nicht erstellt werden: Die Schrift ist der PDF-Bibliothek "
                  "nicht bekannt (libharu-Fehler 0x102F).");
    }
}

// Page one comes with the canvas and new_page adds the second, hence "/Count 2" in the page tree.
// The font is chosen again after new_page, before any text is drawn there.
TEST(HpdfCanvas, emptyTextsAndSeveralPages_saveAPdf) {
    const auto canvas = make_hpdf_canvas(PAGE_WIDTH, PAGE_HEIGHT);
    ASSERT_TRUE(canvas);
    canvas->set_font(HELVETICA, 10);
    canvas->text_left(100, 700, "");
    canvas->text_right(300, 700, "");
    canvas->new_page();
    canvas->set_font(HELVETICA_BOLD, 12);
    canvas->text_left(100, 700, "👤 ");
    AtomicFile file(test::home() / "doc.pdf");
    canvas->save(file);
    // The file is read back under its final name, so the commit has to come first.
    file.commit();
    const std::string bytes = test::read_file(test::home() / "doc.pdf");
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);
    EXPECT_NE(bytes.rfind("%%EOF"), std::string::npos);
}

// The oversized name shares the log with an ordinary pupil, so a failure while drawing it would
// cost Anna her report too; the export has to end as Written.
TEST(HpdfOverview, hundredThousandCharacterName_doesNotStopTheReportOfTheOthers) {
    const Settings settings = test::result_folders();
    test::write_points_log({{"07.03.2025 14:05", std::string(100'000, 'N'), "Mathe", "40.0", "2-",
                             "gut (2-)"},
                            {"07.03.2025 14:06", "Anna", "Mathe", "45.0", "2", "gut (2)"}});
    std::vector<TornRow> torn;
    const OverviewOutcome outcome = export_overview(settings, torn);
    EXPECT_EQ(outcome.result, OverviewOutcome::Result::Written);
    const auto file = test::pdf_folder() / "gesamt_export.pdf";
    EXPECT_EQ(outcome.pdf, file);
    EXPECT_EQ(test::read_file(file).substr(0, 5), "%PDF-");
}

// One word of `pdftotext -bbox`; y counts from the top of the page.
struct Word {
    int page;
    double x_min;
    double y_min;
    double y_max;
    double x_max;
    std::string text;
};

// Pages are numbered from 1 in the words, so the size of a word's page is page_sizes[page - 1].
// The words keep the order in which pdftotext lists them.
struct ReadBack {
    std::vector<std::pair<double, double>> page_sizes;
    std::vector<Word> words;
};

ReadBack read_back(const std::string& bbox_html) {
    ReadBack result;
    const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" )re"
                          R"re(xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::istringstream lines(bbox_html);
    std::string line;
    std::smatch match;
    // Works line by line and relies on each page or word tag standing complete on one line; other
    // lines are passed over.
    while (std::getline(lines, line)) {
        if (std::regex_search(line, match, page)) {
            result.page_sizes.emplace_back(std::stod(match[1]), std::stod(match[2]));
        } else if (std::regex_search(line, match, word)) {
            // The number of page tags seen so far is the page of this word, because a page's tag
            // comes before its words. The captures are not taken in sequence: the pattern yields
            // xMax before yMax, while Word declares y_max before x_max, hence match[4] before
            // match[3].
            result.words.push_back({static_cast<int>(result.page_sizes.size()), std::stod(match[1]),
                                    std::stod(match[2]), std::stod(match[4]), std::stod(match[3]),
                                    match[5]});
        }
    }
    return result;
}

// The standard output of a tool that must run to its end.
std::string run_tool(const std::string& tool, const std::vector<std::string>& options,
                     const std::filesystem::path& pdf, const std::vector<std::string>& trailing = {}) {
    // A tool that fails is reported with its error text, but the test goes on with whatever output
    // there is.
    const test::ToolRun run = test::run_pdf_tool(tool, options, pdf, trailing);
    EXPECT_TRUE(run.finished) << tool << ": " << run.complaints;
    return run.output;
}

// The tests fill pdf through read_back and then look words up in it.
class RealPdf : public ::testing::Test {
protected:
    // pdftotext puts the bottom of a word at its baseline plus Helvetica's descent.
    static double baseline(const Word& word, double font_size) {
        // Turns the distance from the top into PDF coordinates, which count from the bottom of the
        // 841.8898 pt page. A 16 pt word with y_max 60.0049 gives 841.8898 - 60.0049 + 3.312 =
        // 785.1969.
        return 841.8898 - word.y_max + 0.207 * font_size;
    }

    // The reference points into pdf.words and holds until pdf is assigned again. If the text
    // occurs more than once the expectation fails and the last occurrence is returned.
    const Word& only(const std::string& text) {
        const Word* found = nullptr;
        int count = 0;
        for (const Word& word : pdf.words) {
            if (word.text == text) {
                found = &word;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << text;
        // EXPECT_EQ does not leave the function, and there is no word to refer to, so only an
        // exception can end the test here.
        if (!found) {
            throw std::runtime_error("word missing: " + text);
        }
        return *found;
    }

    ReadBack pdf;
};

TEST_F(RealPdf, sampleClassWithALongGroup_readsBackAsDrawn) {
    const std::string pdftotext = PDFTOTEXT_EXECUTABLE;
    const std::string pdffonts = PDFFONTS_EXECUTABLE;
    if (!test::pdf_tool_reachable(pdftotext) || !test::pdf_tool_reachable(pdffonts)) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    const Settings settings = test::result_folders();
    test::write_sample_class_logs();
    // append_points_row is given no date, so the clock is fixed before the rows are appended. It
    // is moved on before the export, whose own time, 09:30, the page headers must show.
    set_clock([] { return TimeStamp{2025, 3, 6, 12, 0, 0}; });
    // Fifty rows in one group are more than a page holds, which forces the page break and the
    // "(Fortsetzung)" title checked below.
    for (int i = 1; i <= 50; ++i) {
        const std::string subject = "Probe" + std::to_string(i);
        append_points_row(settings, {"Ben", subject, 10.0, "3", "befriedigend (3)"});
    }
    set_clock([] { return TimeStamp{2025, 3, 8, 9, 30, 0}; });
    std::vector<TornRow> torn;
    const auto file = test::pdf_folder() / "gesamt_export.pdf";
    ASSERT_EQ(export_overview(settings, torn).pdf, file);

    // The trailing "-" makes pdftotext write to its standard output, where run_tool picks it up,
    // instead of to a file.
    pdf = read_back(run_tool(pdftotext, {"-bbox"}, file, {"-"}));
    ASSERT_EQ(pdf.page_sizes.size(), 2u);
    EXPECT_NEAR(pdf.page_sizes[0].first, 595.2756, 0.001);
    EXPECT_NEAR(pdf.page_sizes[0].second, 841.8898, 0.001);

    // Header: "• Zensomat – Gesamtübersicht" on both pages, the time right-aligned.
    int titles = 0;
    for (const Word& word : pdf.words) {
        if (word.text == "Gesamtübersicht") {
            ++titles;
            EXPECT_NEAR(baseline(word, 16), 785.1969, 0.01);
        }
    }
    EXPECT_EQ(titles, 2);
    EXPECT_EQ(pdf.words[0].text, "•");
    EXPECT_NEAR(pdf.words[0].x_min, 56.6929, 0.01);
    EXPECT_EQ(pdf.words[1].text, "Zensomat");
    EXPECT_EQ(pdf.words[2].text, "–");
    int times = 0;
    for (const Word& word : pdf.words) {
        if (word.text == "09:30") {
            ++times;
            EXPECT_NEAR(word.x_max, 538.5827, 0.01);
            EXPECT_NEAR(baseline(word, 9), 787.1969, 0.01);
        }
    }
    EXPECT_EQ(times, 2);

    // anna's points row is the first row of the first group, its kind in the third
    // column; the rows below follow 14 pt apart.
    std::vector<double> kind_baselines;
    for (const Word& word : pdf.words) {
        if (word.page == 1 && word.text == "Lernzielkontrolle") {
            EXPECT_NEAR(word.x_min, 277.7953, 0.01);
            kind_baselines.push_back(baseline(word, 10));
        }
    }
    // Ben's first row stands at 597.1969 and the lowest at 107.1969: 490 / 14 = 35 steps, so 36
    // rows. The other 14 go to page 2, and so do Zoe and Ömer. The dictation rows of anna and Anna
    // have other kinds and do not match.
    ASSERT_EQ(kind_baselines.size(), 1u + 36u);  // anna's and Ben's first 36
    EXPECT_NEAR(kind_baselines[0], 723.1969, 0.01);
    EXPECT_NEAR(kind_baselines[1], 597.1969, 0.01);
    EXPECT_NEAR(kind_baselines.back(), 107.1969, 0.01);

    const Word& continued = only("(Fortsetzung)");
    EXPECT_EQ(continued.page, 2);
    EXPECT_NEAR(baseline(continued, 12), 757.1969, 0.01);
    // Ömer has two rows, but the name is drawn only in the group title, so it may occur just once.
    EXPECT_EQ(only("Ömer").page, 2);
    EXPECT_EQ(only("Hördiktat").page, 1);

    const std::string fonts = run_tool(pdffonts, {}, file);
    const std::regex font_line(R"re(\n(\S+) +Type 1 +WinAnsi )re");
    std::vector<std::string> names;
    // A match begins with the line break before its font and stops short of the next one, so fonts
    // on neighbouring lines are all found.
    for (auto it = std::sregex_iterator(fonts.begin(), fonts.end(), font_line);
         it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    // Sorted so that the order in which pdffonts lists the fonts does not matter.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Helvetica", "Helvetica-Bold"})) << fonts;
}

// What pdftotext takes for a font's box: descent and whole height per point of size.
struct BoxMetrics {
    double descent;
    double height;
};
constexpr BoxMetrics HELVETICA_BOX = {0.207, 0.925};
constexpr BoxMetrics DEJAVU_BOX = {0.235, 1.163};

// The descent is taken as a share of the measured box height, so the font size need not be known.
// The metrics must belong to the font the word was drawn in, since the two boxes differ in both
// numbers.
double baseline_of(const Word& word, BoxMetrics font) {
    return 841.8898 - word.y_max + font.descent / font.height * (word.y_max - word.y_min);
}

// A Helvetica word whose box is 11.1 pt high was set at 11.1 / 0.925 = 12 pt.
double size_of(const Word& word, BoxMetrics font) {
    return (word.y_max - word.y_min) / font.height;
}

TEST_F(RealPdf, namesInOtherScripts_readBackExactlyAndLeaveTheRestInPlace) {
    const std::string pdftotext = PDFTOTEXT_EXECUTABLE;
    const std::string pdffonts = PDFFONTS_EXECUTABLE;
    if (!test::pdf_tool_reachable(pdftotext) || !test::pdf_tool_reachable(pdffonts)) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    const UnicodeFontFiles installed = installed_unicode_fonts();
    if (!path_exists(installed.regular.front()) || !path_exists(installed.bold.front())) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const Settings settings = test::result_folders();
    test::write_sample_class_logs();
    set_clock([] { return TimeStamp{2025, 3, 6, 12, 0, 0}; });
    // The names cover different paths: letters outside WinAnsi, Greek, an e followed by the
    // combining diaeresis U+0308 (bytes CC 88), and a Chinese character for which the font has no
    // glyph. One subject needs the Unicode font as well, so that the regular weight is used and
    // not only the bold one of the titles.
    for (const std::string name :
         {"Ayşe Yıldız", "Şükrü", "Ελένη", "Łucja Čech", "Zoe\xCC\x88", "Li 漢"}) {
        const std::string subject = name == "Łucja Čech" ? "Čeština" : "Mathe";
        append_points_row(settings, {name, subject, 10.0, "3", "befriedigend (3)"});
    }
    set_clock([] { return TimeStamp{2025, 3, 8, 9, 30, 0}; });

    // Both exports read the same logs and go to the same gesamt_export.pdf. Renaming the result
    // right away keeps the second export from replacing the first.
    const auto export_with = [&](const UnicodeFontFiles& fonts, const std::string& name) {
        std::vector<TornRow> torn;
        export_overview(settings, torn, [&](double width, double height) {
            return make_hpdf_canvas(width, height, fonts);
        });
        const auto file = test::home() / name;
        std::filesystem::rename(test::pdf_folder() / "gesamt_export.pdf", file);
        return file;
    };
    // No usable font: a file that is missing, one that is no font, and one cut short
    // that has its character map but nothing libharu could embed.
    const auto not_a_font = test::home() / "not_a_font.ttf";
    test::write_file(not_a_font, "just text");
    const auto cut_font = test::home() / "cut.ttf";
    test::write_file(cut_font, test::read_file(installed.regular.front()).substr(0, 60'000));
    const std::vector<std::filesystem::path> unusable = {test::home() / "missing.ttf",
                                                         not_a_font, cut_font};
    // The same list of unusable files serves for the regular and the bold weight, so neither can
    // fall back on a real font.
    const auto plain_file = export_with({unusable, unusable}, "plain.pdf");
    const auto unicode_file = export_with(installed, "unicode.pdf");

    const auto words_of = [&](const std::filesystem::path& file) {
        const test::ToolRun run = test::run_pdf_tool(pdftotext, {"-bbox"}, file, {"-"});
        EXPECT_TRUE(run.finished) << file;
        ReadBack read = read_back(run.output);
        // A damaged map back to the characters would earn a syntax warning.
        EXPECT_EQ(run.complaints, "") << file;
        return read.words;
    };
    const std::vector<Word> plain = words_of(plain_file);
    const std::vector<Word> unicode = words_of(unicode_file);
    // The loop below pairs the words of both files by index; with different counts it would
    // compare unrelated words or run past the end.
    ASSERT_EQ(unicode.size(), plain.size());

    // Without a Unicode font the names keep the WinAnsi stand-ins.
    EXPECT_TRUE(std::any_of(plain.begin(), plain.end(),
                            [](const Word& word) { return word.text == "Y?ld?z"; }));

    // Every word of a text that WinAnsi shows stands exactly where it stood; the texts
    // with other letters read back as typed (the group titles, emoji as "•", and one
    // subject), on the same baselines, at the same sizes and starting points.
    std::vector<std::string> redrawn;
    bool previous_redrawn = false;
    for (std::size_t i = 0; i < unicode.size(); ++i) {
        const Word& before = plain[i];
        const Word& after = unicode[i];
        ASSERT_EQ(after.page, before.page) << after.text;
        // Exact comparison of doubles is meant: both sides are parsed from printed decimals, so
        // equal text gives equal values. Any difference, even in position alone, puts the word on
        // the list of redrawn ones.
        if (after.text == before.text && after.x_min == before.x_min &&
            after.x_max == before.x_max && after.y_min == before.y_min &&
            after.y_max == before.y_max) {
            previous_redrawn = false;
            continue;
        }
        redrawn.push_back(after.text);
        EXPECT_NEAR(baseline_of(after, DEJAVU_BOX), baseline_of(before, HELVETICA_BOX), 0.01)
            << after.text;
        EXPECT_NEAR(size_of(after, DEJAVU_BOX), size_of(before, HELVETICA_BOX), 0.01) << after.text;
        // Only the first word of a text must keep its x position, since the other font's widths
        // move the words after it. In "• Ayşe Yıldız" that holds for "•" alone. A redrawn word
        // after a redrawn one still starts a text when y_max differs, as with "Čeština" below the
        // title with "Čech". For i = 0 previous_redrawn is false, so unicode[i - 1] is not
        // evaluated.
        const bool starts_text = !previous_redrawn || unicode[i - 1].y_max != after.y_max;
        if (starts_text) {
            EXPECT_NEAR(after.x_min, before.x_min, 0.001) << after.text;
        }
        previous_redrawn = true;
    }
    // In the order of the lower-cased names, code point by code point.
    EXPECT_EQ(redrawn, (std::vector<std::string>{"•", "Ayşe", "Yıldız",  //
                                                 "•", "Li", "•",          // no glyph, no box
                                                 "•", "Zoe\xCC\x88",      // the mark as typed
                                                 "•", "Łucja", "Čech", "Čeština",  //
                                                 "•", "Şükrü",                     //
                                                 "•", "Ελένη"}));

    // Each weight embedded once, as a subset that maps back to the characters.
    const std::string fonts = run_tool(pdffonts, {}, unicode_file);
    // Six capitals and a plus sign are the PDF mark of a font subset. The three "yes" are
    // pdffonts' columns for embedded, subset and Unicode map.
    const std::regex embedded(R"re(\n[A-Z]{6}\+(\S+) +CID TrueType +Identity-H +yes +yes +yes )re");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(fonts.begin(), fonts.end(), embedded);
         it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DejaVuSans,Book", "DejaVuSans-Bold,Bold"}))
        << fonts;
    const std::string bytes = test::read_file(unicode_file);
    // In a PDF, Length1 is the length of a TrueType program before compression, so it can be
    // compared with the size of a font file.
    const std::regex program_length(R"re(/Length1 ([0-9]+))re");
    int programs = 0;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), program_length);
         it != std::sregex_iterator(); ++it) {
        // One program per weight is expected; a font embedded anew for each text or page would
        // raise the count above 2.
        ++programs;
        // libharu keeps every table of the font but leaves out the outlines not drawn.
        EXPECT_LT(std::stoul((*it)[1]), std::filesystem::file_size(installed.bold.front()) / 2);
    }
    EXPECT_EQ(programs, 2);
}

}  // namespace
}  // namespace zensomat
