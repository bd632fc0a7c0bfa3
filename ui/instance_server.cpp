#include "ui/instance_server.hpp"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>

#include "common/platform.hpp"
#include "ui/qt_text.hpp"
#include "zensomat/build_settings.hpp"

namespace zensomat {

namespace {

constexpr int ANSWER_WAIT_MS = 3000;
// A list of file names is a few hundred bytes; anything far larger is not one of ours.
constexpr qint64 LARGEST_MESSAGE = 1 << 20;
constexpr char TAKEN = 'k';

QDataStream::Version stream_version() { return QDataStream::Qt_6_0; }

}  // namespace

QString instance_server_name() {
    const QString socket_name = QStringLiteral("%1.instance").arg(qs(build_settings::APP_ID));
    const std::filesystem::path runtime = user_runtime_folder();
    if (!runtime.empty()) {
        return qs(path_to_utf8(runtime / utf8(socket_name)));
    }
    return socket_name + QLatin1Char('-') + qEnvironmentVariable("USER", QStringLiteral("user"));
}

bool hand_over_to_running_program(const FileList& files, const QString& server_name) {
    QLocalSocket socket;
    socket.connectToServer(server_name);
    if (!socket.waitForConnected(ANSWER_WAIT_MS)) {
        return false;
    }
    QStringList names;
    for (const auto& file : files) {
        // The running program has a working folder of its own.
        names << qs(path_to_utf8(std::filesystem::absolute(file).lexically_normal()));
    }
    QDataStream out(&socket);
    out.setVersion(stream_version());
    out << names;
    if (!socket.waitForBytesWritten(ANSWER_WAIT_MS)) {
        return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(ANSWER_WAIT_MS)) {
            return false;
        }
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == TAKEN;
}

InstanceServer::InstanceServer(std::function<void(const FileList&)> open, QObject* parent,
                               const QString& server_name)
    : QObject(parent), open_(std::move(open)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
    // Asked before listening: a socket with access rights is put in place by a rename,
    // which would take the name from a program that runs. A name nobody answers under
    // was left behind by a program that was killed.
    QLocalSocket probe;
    probe.connectToServer(server_name);
    if (probe.waitForConnected(ANSWER_WAIT_MS)) {
        probe.abort();
        return;
    }
    QLocalServer::removeServer(server_name);
    server_->listen(server_name);
}

bool InstanceServer::listening() const { return server_->isListening(); }

void InstanceServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peer_is_same_user(static_cast<std::intptr_t>(socket->socketDescriptor()))) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_from(socket); });
        read_from(socket);
    }
}

void InstanceServer::read_from(QLocalSocket* socket) {
    if (socket->bytesAvailable() > LARGEST_MESSAGE) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(stream_version());
    in.startTransaction();
    QStringList names;
    in >> names;
    if (!in.commitTransaction()) {
        return;  // the rest is still on its way
    }
    socket->putChar(TAKEN);
    socket->flush();
    FileList files;
    for (const QString& name : names) {
        files.push_back(path_from_utf8(utf8(name)));
    }
    open_(files);
}

}  // namespace zensomat
