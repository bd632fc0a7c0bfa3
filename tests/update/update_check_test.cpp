#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.hpp"
#include "common/program_folders.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/update/update_log_lines.hpp"
#include "update/update_check.hpp"

namespace zensomat {
namespace {

using test::logged;
using test::update_data_message;
using test::update_log_lines;

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        create_config_dir();
        set_clock(test::update_test_moment);
    }

    // Runs the last step with `outcome` and returns what reached the notice.
    std::optional<UpdateData> finish(const FetchOutcome& outcome) {
        std::optional<UpdateData> shown;
        finish_update_check(outcome, [&](const UpdateData& data) { shown = data; });
        return shown;
    }
};

FetchOutcome body(std::string text) { return {std::move(text), {}}; }

TEST_F(UpdateCheck, logCalls_appendStampedLinesWithPlatformLineEnd) {
    const std::string line_end(TEXT_LINE_END);
    const std::string earlier = "[2024-01-01 00:00:00] frühere Prüfung" + line_end;
    test::write_file(update_log::file(), earlier);

    set_clock([] { return TimeStamp{2025, 3, 7, 4, 5, 3}; });
    update_log::log("eins");
    set_clock([] { return TimeStamp{2025, 12, 31, 23, 59, 59}; });
    update_log::log("zwei 'Grüße'");

    EXPECT_EQ(test::read_file(update_log::file()),
              earlier + "[2025-03-07 04:05:03] eins" + line_end +
                  "[2025-12-31 23:59:59] zwei 'Grüße'" + line_end);
}

TEST_F(UpdateCheck, finishWithBody_logsWhatTheFileOffers) {
    const std::string current(ZENSOMAT_PROJECT_VERSION);
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> messages;
        std::optional<UpdateData> notice;
    };
    const Case cases[] = {
        {"older version still offered", "version=1.5.0\nurl=https://example.org/alt\n",
         {update_data_message("1.5.0"), "Update-Dialog wurde angezeigt."},
         UpdateData{"1.5.0", "", "https://example.org/alt"}},
        {"not a version number at all", "version=Sommer-Ausgabe",
         {update_data_message("Sommer-Ausgabe"), "Update-Dialog wurde angezeigt."},
         UpdateData{"Sommer-Ausgabe", "", ""}},
        {"own version with blanks around it", "version = " + current + "  \n",
         {update_data_message(current), "Abbruch: Version ist bereits aktuell."},
         std::nullopt},
        {"empty body", "",
         {update_data_message(""), "Abbruch: keine 'version' im Update-File gefunden."},
         std::nullopt},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(update_log::file());
        EXPECT_EQ(finish(body(c.body)), c.notice) << c.name;
        std::vector<std::string> expected;
        for (const auto& message : c.messages) {
            expected.push_back(logged(message));
        }
        EXPECT_EQ(update_log_lines(), expected) << c.name;
    }
}

TEST_F(UpdateCheck, finishAfterFailedFetch_logsTheFailureOnly) {
    EXPECT_EQ(finish({std::nullopt, "HttpError('HTTP-Status 503')"}), std::nullopt);
    EXPECT_EQ(update_log_lines(),
              std::vector{logged("Fehler bei pruefe_update(): HttpError('HTTP-Status 503')")});
}

TEST_F(UpdateCheck, noticeThatThrows_isLoggedInsteadOfShown) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string failure;
    };
    const Case cases[] = {
        {"program error", [] { throw Error("Fenster kann nicht gebaut werden"); },
         "Error('Fenster kann nicht gebaut werden')"},
        {"standard exception", [] { throw std::runtime_error("kein Speicher"); },
         "Exception('kein Speicher')"},
        {"anything else", [] { throw 42; }, "UnknownException('')"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(update_log::file());
        finish_update_check(body("version=9.9.9"), [&](const UpdateData&) { c.fail(); });
        EXPECT_EQ(update_log_lines(),
                  (std::vector{logged(update_data_message("9.9.9")),
                               logged("Fehler bei pruefe_update(): " + c.failure)}))
            << c.name;
    }
}

TEST_F(UpdateCheck, logThatCannotBeWritten_stillShowsTheNotice) {
    struct Case {
        const char* name;
        std::function<void()> break_log;
        std::function<bool()> left_alone;
    };
    const Case cases[] = {
        {"folder in place of the log",
         [] { std::filesystem::create_directory(update_log::file()); },
         [] { return std::filesystem::is_directory(update_log::file()); }},
        {"no program folder",
         [] { std::filesystem::remove_all(config_dir()); },
         [] { return !std::filesystem::exists(config_dir()); }},
    };
    for (const auto& c : cases) {
        create_config_dir();
        c.break_log();
        log_update_check_start();
        EXPECT_EQ(finish(body("version=1.7.0\nnotes=Neu.")), (UpdateData{"1.7.0", "Neu.", ""}))
            << c.name;
        EXPECT_TRUE(c.left_alone()) << c.name;
    }
}

}  // namespace
}  // namespace zensomat
