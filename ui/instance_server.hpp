#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace zensomat {

using FileList = std::vector<std::filesystem::path>;

// The name under which the program that runs first for this user listens: a socket in
// the user's private runtime folder where there is one, else a name the toolkit places
// in the temporary folder, readable by this user only.
QString instance_server_name();

// Hands `files` to the program already running for this user, so that a double click on
// a class test opens it there instead of in a second program. True when a running
// program took them; false when none answers, and the caller starts as usual.
bool hand_over_to_running_program(const FileList& files,
                                  const QString& server_name = instance_server_name());

// Takes the files that later starts hand over and passes them to `open`. A server left
// behind by a program that was killed is replaced; connections from other users are
// refused unread.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    InstanceServer(std::function<void(const FileList&)> open, QObject* parent,
                   const QString& server_name = instance_server_name());

    // False when another program of this user serves already, or the name cannot be
    // taken; the program then simply runs without taking files from later starts.
    bool listening() const;

private:
    void accept();
    void read_from(QLocalSocket* socket);

    std::function<void(const FileList&)> open_;
    QLocalServer* server_;
};

}  // namespace zensomat
