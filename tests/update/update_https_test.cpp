#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_folders.hpp"
#include "tests/update/update_log_lines.hpp"
#include "update/https_fetch.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace zensomat {
namespace {

using test::logged;
using test::update_data_message;
using test::update_log_lines;

// The local server of https_test_server.py, one for the whole program.
struct TestServer {
    std::FILE* process = nullptr;
    int port = 0;
    int wrong_name_port = 0;
    int closed_port = 0;
    std::filesystem::path ca;
    std::filesystem::path foreign_ca;
};

enum class Port { good, wrong_name, closed };
enum class Trust { own_ca, foreign_ca, system_store };

bool running_under_wine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

class UpdateOverHttps : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A Windows build under Wine cannot start a program of the machine it runs on and
        // read its output; there the server is started beside it and named here.
        if (const char* started = std::getenv("ZENSOMAT_TEST_HTTPS_SERVER")) {
            read_server_line(started);
            return;
        }
        // exec: the server watches its parent and must see this program, not a shell.
        const std::string command =
            "exec \"" PYTHON_PROGRAM "\" \"" TEST_SERVER_SCRIPT "\" --openssl \"" OPENSSL_PROGRAM
            "\" --current-version " ZENSOMAT_PROJECT_VERSION
            " --large-size 1048577";  // a byte more than a fetch takes
        server.process = popen(command.c_str(), "r");
        char line[4096];
        if (server.process && std::fgets(line, sizeof line, server.process)) {
            read_server_line(line);
        }
    }

    // The ports and the two CA files, as the server prints them.
    static void read_server_line(const std::string& line) {
        std::istringstream fields(line);
        std::string ca;
        std::string foreign_ca;
        fields >> server.port >> server.wrong_name_port >> server.closed_port >> ca >> foreign_ca;
        server.ca = ca;
        server.foreign_ca = foreign_ca;
    }

    static void TearDownTestSuite() {
        if (server.port != 0) {
            fetch_update_file(options("/stop"));
        }
        if (server.process) {
            pclose(server.process);
        }
        server = {};
    }

    void SetUp() override {
        ASSERT_NE(server.port, 0) << "the test server did not start";
        create_config_dir();
        set_clock(test::update_test_moment);
    }

    static FetchOptions options(const std::string& path, Port port = Port::good,
                                Trust trust = Trust::own_ca) {
        const int number = port == Port::good         ? server.port
                           : port == Port::wrong_name ? server.wrong_name_port
                                                      : server.closed_port;
        FetchOptions result;
        result.url = "https://localhost:" + std::to_string(number) + path;
        result.ca_bundle = trust == Trust::own_ca       ? server.ca
                           : trust == Trust::foreign_ca ? server.foreign_ca
                                                        : std::filesystem::path();
        return result;
    }

    static TestServer server;
};

TestServer UpdateOverHttps::server;

// Message 6 for a failure inside curl: curl's number leads the details, its wording
// (which differs between versions) follows in either kind of quotes.
bool is_curl_failure(const std::string& line, CURLcode code) {
    const std::string start = logged("Fehler bei pruefe_update(): CurlError(");
    const std::string prefix = start.substr(0, start.size() - TEXT_LINE_END.size());
    if (!line.starts_with(prefix) || line.size() <= prefix.size()) {
        return false;
    }
    const char quote = line[prefix.size()];
    return (quote == '\'' || quote == '"') &&
           line.substr(prefix.size() + 1).starts_with(std::to_string(code) + " ") &&
           line.ends_with(quote + std::string(")") + std::string(TEXT_LINE_END));
}

TEST_F(UpdateOverHttps, check_logsEachOutcomeAndShowsNoticeOnlyForOtherVersion) {
    const std::string started =
        logged("pruefe_update() gestartet, VERSION='" ZENSOMAT_PROJECT_VERSION "'");
    const std::string shown = "Update-Dialog wurde angezeigt.";
    const auto failed = [](const std::string& failure) {
        return "Fehler bei pruefe_update(): " + failure;
    };
    struct Case {
        const char* name;
        FetchOptions options;
        // The messages after the first; a failure inside curl is given by its number.
        std::vector<std::string> messages;
        std::optional<UpdateData> notice;
        CURLcode curl_failure = CURLE_OK;
    };
    const auto stalling = [] {
        FetchOptions stalls = options("/stockt");
        stalls.timeout_seconds = 1;
        return stalls;
    }();
    const auto plain_http = [] {
        FetchOptions plain = options("/update.txt");
        plain.url.replace(0, 5, "http");
        return plain;
    }();
    const Case cases[] = {
        {"new version", options("/update.txt"), {update_data_message("1.7.0"), shown},
         UpdateData{"1.7.0", "Schnellere Übersicht.", "https://example.org/download?v=1.7.0"}},
        {"own version", options("/aktuell"),
         {update_data_message(ZENSOMAT_PROJECT_VERSION), "Abbruch: Version ist bereits aktuell."},
         std::nullopt},
        {"no version", options("/ohne-version"),
         {update_data_message(""), "Abbruch: keine 'version' im Update-File gefunden."},
         std::nullopt},
        {"redirect followed", options("/umleitung"), {update_data_message("2.0.0"), shown},
         UpdateData{"2.0.0", "", ""}},
        {"not found", options("/fehlt"), {failed("HttpError('HTTP-Status 404')")}, std::nullopt},
        {"server stops sending", stalling,
         {failed("TimeoutError('seit 1 s keine Daten vom Server')")}, std::nullopt},
        {"body over the limit", options("/gross"),
         {failed("ResponseTooLarge('Antwort größer als " +
                 std::to_string(FetchOptions{}.max_body_bytes) + " Bytes')")},
         std::nullopt},
        {"CA not in the bundle", options("/update.txt", Port::good, Trust::foreign_ca), {},
         std::nullopt, CURLE_PEER_FAILED_VERIFICATION},
        {"CA not in the system store", options("/update.txt", Port::good, Trust::system_store),
         {}, std::nullopt, CURLE_PEER_FAILED_VERIFICATION},
        {"certificate for another host", options("/update.txt", Port::wrong_name), {},
         std::nullopt, CURLE_PEER_FAILED_VERIFICATION},
        {"connection refused", options("/update.txt", Port::closed), {}, std::nullopt,
         CURLE_COULDNT_CONNECT},
        {"redirect to plain http", options("/umleitung-http"), {}, std::nullopt,
         CURLE_UNSUPPORTED_PROTOCOL},
        {"plain http address", plain_http, {}, std::nullopt, CURLE_UNSUPPORTED_PROTOCOL},
    };
    for (const auto& c : cases) {
        if (c.options.ca_bundle.empty() && running_under_wine()) {
            // Wine's Schannel takes any certificate when it is to judge by the system's
            // trust store; the same fetch fails on Windows and with Linux's curl.
            std::printf("skipped under Wine: %s\n", c.name);
            continue;
        }
        std::filesystem::remove(update_log::file());
        std::optional<UpdateData> notice;
        run_update_check(c.options, [&](const UpdateData& data) { notice = data; });

        EXPECT_EQ(notice, c.notice) << c.name;
        const std::vector<std::string> lines = update_log_lines();
        if (c.curl_failure == CURLE_OK) {
            std::vector<std::string> expected{started};
            for (const auto& message : c.messages) {
                expected.push_back(logged(message));
            }
            EXPECT_EQ(lines, expected) << c.name;
        } else {
            ASSERT_EQ(lines.size(), 2u) << c.name;
            EXPECT_EQ(lines[0], started) << c.name;
            EXPECT_TRUE(is_curl_failure(lines[1], c.curl_failure)) << c.name << ": " << lines[1];
        }
    }
}

TEST_F(UpdateOverHttps, bodyAtTheLimit_isAcceptedAndOneByteLess_refused) {
    const FetchOutcome full = fetch_update_file(options("/update.txt"));
    ASSERT_TRUE(full.body) << full.failure;

    FetchOptions exact = options("/update.txt");
    exact.max_body_bytes = full.body->size();
    const FetchOutcome at_limit = fetch_update_file(exact);
    EXPECT_EQ(at_limit.body, full.body) << at_limit.failure;
    EXPECT_EQ(at_limit.failure, "");

    FetchOptions smaller = exact;
    smaller.max_body_bytes = full.body->size() - 1;
    const FetchOutcome over_limit = fetch_update_file(smaller);
    EXPECT_EQ(over_limit.body, std::nullopt);
    EXPECT_EQ(over_limit.failure, "ResponseTooLarge('Antwort größer als " +
                                      std::to_string(smaller.max_body_bytes) + " Bytes')");
}

}  // namespace
}  // namespace zensomat
