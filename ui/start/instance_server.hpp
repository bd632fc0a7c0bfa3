#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace zensomat {

using FileList = std::vector<std::filesystem::path>;

// Where the program that runs first for this user listens. On Linux and macOS the socket
// itself, in a folder that only this user can enter; on Windows a place in the user's own
// temporary folder, which names the pipe. Empty where there is no such folder (then every
// start runs alone).
std::filesystem::path instance_socket_path();

// The name QLocalServer and QLocalSocket know the program serving at `socket` by.
QString instance_server_name(const std::filesystem::path& socket);

// The lock file that the program serving at `socket` holds for as long as it runs.
std::filesystem::path instance_lock_path(const std::filesystem::path& socket);

// Hands `files` to the program already running for this user, so that a double click on
// a class test opens it there instead of in a second program. True when a running
// program took them; false when none answers, and the caller starts as usual. A program
// that holds the lock but does not listen yet is waited for.
bool hand_over_to_running_program(const FileList& files,
                                  const std::filesystem::path& socket = instance_socket_path());

// Takes the files that later starts hand over and passes them to `open`. Only the user's
// own programs can reach it, a few connections at a time, and each is closed after a few
// seconds at the most.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    InstanceServer(std::function<void(const FileList&)> open, QObject* parent,
                   const std::filesystem::path& socket = instance_socket_path());
    ~InstanceServer() override;

    // False when another program of this user serves already or is about to, or no socket
    // can be made; the program then simply runs without taking files from later starts.
    bool listening() const;

private:
    void accept();
    void read_from(QLocalSocket* connection, std::string& received);

    std::function<void(const FileList&)> open_;
    // Declared before the server, so that the socket is gone before the lock is released.
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    int open_connections_ = 0;
};

}  // namespace zensomat
