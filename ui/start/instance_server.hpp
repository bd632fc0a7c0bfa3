#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace zensomat {

using FileList = std::vector<std::filesystem::path>;

// Where the program that runs first for this user listens: a socket in a folder that only
// this user can enter; empty where there is no such folder (then every start runs alone).
std::filesystem::path instance_socket_path();

// Hands `files` to the program already running for this user, so that a double click on
// a class test opens it there instead of in a second program. True when a running
// program took them; false when none answers, and the caller starts as usual.
bool hand_over_to_running_program(const FileList& files,
                                  const std::filesystem::path& socket = instance_socket_path());

// Takes the files that later starts hand over and passes them to `open`. Connections
// from other users are refused unread.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    InstanceServer(std::function<void(const FileList&)> open, QObject* parent,
                   const std::filesystem::path& socket = instance_socket_path());
    ~InstanceServer() override;

    // False when another program of this user serves already, or no socket can be made;
    // the program then simply runs without taking files from later starts.
    bool listening() const;

private:
    void accept();
    void read_from(int connection, QSocketNotifier* notifier, std::string& received);

    std::function<void(const FileList&)> open_;
    std::filesystem::path socket_;
    int listener_ = -1;
};

}  // namespace zensomat
