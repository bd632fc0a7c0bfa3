#include <QLocalSocket>
#include <QLockFile>
#include <QTest>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "tests/support/manual_timers.hpp"
#include "tests/support/temp_home.hpp"
#include "ui/start/instance_server.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

namespace fs = std::filesystem;

class InstanceServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zensomat-instance-" + std::to_string(getpid()));
        fs::create_directories(folder);
        name = folder / "server";
    }
    void TearDown() override { fs::remove_all(folder); }

    // The starting program blocks while it hands over; the running one answers from
    // its event loop, so the start runs beside it as it would in a process of its own.
    bool hand_over_while_serving(const FileList& files) {
        auto handed = std::async(std::launch::async,
                                 [&] { return hand_over_to_running_program(files, name); });
        while (handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QTest::qWait(5);
        }
        return handed.get();
    }

    fs::path folder;
    fs::path name;
    std::optional<FileList> received;
};

TEST_F(InstanceServerTest, hands_files_over_as_absolute_paths) {
    InstanceServer server([this](const FileList& files) { received = files; }, nullptr, name);
    ASSERT_TRUE(server.listening());
    const fs::path absolute = folder / "Bruchrechnen 6b.zkl";

    EXPECT_TRUE(hand_over_while_serving({absolute, "Ölkunde_7a.zkl"}));

    ASSERT_TRUE(received.has_value());
    ASSERT_EQ(received->size(), 2u);
    EXPECT_EQ((*received)[0], absolute);
    EXPECT_EQ((*received)[1], fs::current_path() / "Ölkunde_7a.zkl");
}

TEST_F(InstanceServerTest, without_a_running_program_nothing_is_handed_over) {
    EXPECT_FALSE(hand_over_to_running_program({folder / "a.zkl"}, name));
}

TEST_F(InstanceServerTest, a_second_program_leaves_the_first_serving) {
    InstanceServer first([this](const FileList& files) { received = files; }, nullptr, name);
    InstanceServer second([](const FileList&) { FAIL() << "the second program took files"; },
                          nullptr, name);
    EXPECT_TRUE(first.listening());
    EXPECT_FALSE(second.listening());

    EXPECT_TRUE(hand_over_while_serving({folder / "a.zkl"}));
    EXPECT_TRUE(received.has_value());
}

// A named pipe on Windows goes with the program that made it; only a socket file stays.
#ifndef _WIN32
TEST_F(InstanceServerTest, the_socket_of_a_killed_program_is_replaced) {
    // What a program killed while it listened leaves behind: the socket file, unserved.
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = name.native();
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);
    ASSERT_TRUE(fs::exists(path));

    InstanceServer server([this](const FileList& files) { received = files; }, nullptr, name);
    ASSERT_TRUE(server.listening());
    EXPECT_TRUE(hand_over_while_serving({folder / "a.zkl"}));
    EXPECT_TRUE(received.has_value());
}
#endif

TEST_F(InstanceServerTest, a_start_waits_for_the_program_that_holds_the_lock) {
    // A program started at the same moment, which has taken the lock but not yet listens.
    QLockFile other(qs(path_to_utf8(instance_lock_path(name))));
    ASSERT_TRUE(other.tryLock());

    InstanceServer second([this](const FileList& files) { received = files; }, nullptr, name);
    EXPECT_FALSE(second.listening());
    auto handed = std::async(std::launch::async, [this] {
        return hand_over_to_running_program({folder / "a.zkl"}, name);
    });
    EXPECT_EQ(handed.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "gave up on a program that is about to listen";

    // That program ended before it listened: nobody runs, and the start goes on alone long
    // before its waiting time is up.
    other.unlock();
    EXPECT_EQ(handed.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_FALSE(handed.get());
    EXPECT_FALSE(received.has_value());
}

TEST_F(InstanceServerTest, large_or_unfinished_messages_are_refused) {
    InstanceServer server([this](const FileList& files) { received = files; }, nullptr, name);
    ASSERT_TRUE(server.listening());
    const struct {
        const char* what;
        std::string message;
        bool cut_off;  // by the running program, before the sender is done
    } cases[] = {
        {"far longer than any list of files", std::string(3 << 20, 'a') + std::string(2, '\0'),
         true},
        {"without the mark that ends the list", std::string("/a.zkl\0", 7), false},
    };
    for (const auto& [what, message, cut_off] : cases) {
        QLocalSocket sender;
        sender.connectToServer(instance_server_name(name));
        ASSERT_TRUE(sender.waitForConnected(1000)) << what;
        sender.write(message.data(), static_cast<qint64>(message.size()));
        for (int waited = 0; waited < 500 && sender.state() != QLocalSocket::UnconnectedState;
             waited += 5) {
            QTest::qWait(5);
        }
        EXPECT_EQ(sender.state() == QLocalSocket::UnconnectedState, cut_off) << what;
        EXPECT_TRUE(sender.readAll().isEmpty()) << what << ": answered";
        sender.abort();
        QTest::qWait(50);  // the running program sees the sender go
        EXPECT_FALSE(received.has_value()) << what << ": opened";
    }
}

// Connections that never say anything cannot pile up: the server takes a few at a time,
// closes each after a few seconds, and then takes the next ones waiting.
TEST_F(InstanceServerTest, connections_that_send_nothing_are_taken_a_few_at_a_time) {
    ManualTimers timers;
    InstanceServer server([this](const FileList& files) { received = files; }, nullptr, name);
    ASSERT_TRUE(server.listening());
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 10; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(instance_server_name(name));
        ASSERT_TRUE(silent.back()->waitForConnected(1000)) << i;
    }
    const auto closed = [&] {
        QTest::qWait(50);
        return std::count_if(silent.begin(), silent.end(), [](const auto& connection) {
            return connection->state() == QLocalSocket::UnconnectedState;
        });
    };
    EXPECT_EQ(closed(), 0);
    std::vector<long> closed_in_turn;
    while (closed() < static_cast<long>(silent.size()) && timers.pending() > 0) {
        timers.advance(5000);
        closed_in_turn.push_back(closed());
    }
    EXPECT_EQ(closed_in_turn, (std::vector<long>{4, 8, 10}));
    EXPECT_TRUE(hand_over_while_serving({folder / "a.zkl"}));
    EXPECT_TRUE(received.has_value());
}

// XDG_RUNTIME_DIR and folder modes are POSIX matters; on Windows the pipe has no folder.
#ifndef _WIN32
// Where no private runtime folder is set, the socket lives in a folder of the program's own
// that only this user can enter, not in a shared folder where another user could have taken
// its name first.
TEST(InstanceSocket, withoutAPrivateRuntimeFolderTheSocketIsInAPrivateFolderOfTheProgram) {
    create_config_dir();
    const fs::path open_to_all = home() / "offen";
    fs::create_directories(open_to_all);
    fs::permissions(open_to_all, fs::perms::all);
    const std::optional<std::string> runtime =
        std::getenv("XDG_RUNTIME_DIR") ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR"))
                                       : std::nullopt;
    for (const std::optional<fs::path>& folder :
         {std::optional<fs::path>(), std::optional<fs::path>(open_to_all)}) {
        if (folder) {
            setenv("XDG_RUNTIME_DIR", folder->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        const fs::path socket = instance_socket_path();
        EXPECT_EQ(socket.parent_path(), config_dir() / "run");
        EXPECT_EQ(fs::status(socket.parent_path()).permissions() & fs::perms::all,
                  fs::perms::owner_all);
        InstanceServer server([](const FileList&) {}, nullptr, socket);
        EXPECT_TRUE(server.listening());
    }
    if (runtime) {
        setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}
#endif

}  // namespace
}  // namespace zensomat::test
