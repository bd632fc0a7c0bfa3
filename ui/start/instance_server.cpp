#include "ui/start/instance_server.hpp"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <memory>

#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "ui/widgets/one_shot_timer.hpp"
#include "ui/widgets/qt_text.hpp"
#include "zensomat/build_settings.hpp"

namespace zensomat {

namespace {

// How long a start waits for the running program to listen, and then for its answer.
constexpr int WAIT_MS = 3000;
constexpr unsigned long RETRY_MS = 10;
// A list of file names is a few hundred bytes; anything far larger is not one of ours.
constexpr std::size_t LARGEST_MESSAGE = 1 << 20;
constexpr char TAKEN = 'k';
// A start sends its files at once; a few connections at a time are plenty, and one that
// has sent nothing whole after a few seconds is not a start of ours.
constexpr int CONNECTIONS_AT_A_TIME = 4;
constexpr int CONNECTION_TIME_MS = 5000;
// Each file name ends with a zero byte, which no path holds; an empty name ends the list.
constexpr std::string_view END_OF_LIST{"\0", 1};

#ifndef Q_OS_WIN

constexpr QFile::Permissions OWNER_ONLY = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions OPEN_TO_OTHERS = QFile::ReadGroup | QFile::WriteGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther;

// Ours, a folder and not a link to one, and closed to everybody else: only then is a
// socket in it private.
bool is_private_folder(const QString& folder, uint user) {
    const QFileInfo info(folder);
    return !info.isSymLink() && info.isDir() && info.ownerId() == user &&
           !(info.permissions() & OPEN_TO_OTHERS);
}

// XDG_RUNTIME_DIR where it is set and private, else a private folder of ours among the
// program's own files in the home folder, where no other user can have put anything of
// the same name first; empty when neither can be had safely.
QString private_socket_folder() {
    // The program made its folder in the home folder itself, so its owner is the user the
    // program runs as.
    const QString own_files = qs(config_dir_text());
    const uint user = QFileInfo(own_files).ownerId();
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        runtime.startsWith(u'/') && is_private_folder(runtime, user)) {
        return runtime;
    }
    const QString folder = own_files + QStringLiteral("/run");
    QDir().mkdir(folder, OWNER_ONLY);  // may exist; checked below either way
    return is_private_folder(folder, user) ? folder : QString();
}

#endif

// The names in a whole message, up to the empty one that ends the list.
FileList files_in(std::string_view message) {
    FileList files;
    std::size_t start = 0;
    for (std::size_t end = message.find('\0'); end != start;
         start = end + 1, end = message.find('\0', start)) {
        files.push_back(path_from_utf8(message.substr(start, end - start)));
    }
    return files;
}

int remaining_ms(const QDeadlineTimer& deadline) {
    return static_cast<int>(deadline.remainingTime());
}

// A program started at the same moment as this one may have taken the lock and not be
// listening yet: it is waited for, while nobody listening and nobody holding the lock
// means that no program runs.
bool connect_to_running_program(QLocalSocket& connection, const std::filesystem::path& socket) {
    const QString name = instance_server_name(socket);
    const QString lock = qs(path_to_utf8(instance_lock_path(socket)));
    const QDeadlineTimer deadline(WAIT_MS);
    while (true) {
        connection.connectToServer(name);
        if (connection.waitForConnected(remaining_ms(deadline))) {
            return true;
        }
        if (!QFileInfo::exists(lock) || deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(RETRY_MS);
    }
}

}  // namespace

QString instance_server_name(const std::filesystem::path& socket) {
#ifdef Q_OS_WIN
    // Pipes share one name space across the machine, and another user's pipe of the same
    // name would turn ours away; this user's own folder in the name keeps the users apart.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromStdString(path_to_utf8(socket)), QCryptographicHash::Sha256);
    return QString::fromUtf8(build_settings::APP_ID) + u'-' +
           QString::fromLatin1(digest.toHex().left(32));
#else
    // An absolute path, which Qt takes for the socket file itself.
    return qs(path_to_utf8(socket));
#endif
}

std::filesystem::path instance_socket_path() {
#ifdef Q_OS_WIN
    const QString folder = QDir::tempPath();  // each user has a temporary folder of their own
#else
    const QString folder = private_socket_folder();
#endif
    if (folder.isEmpty()) {
        return {};
    }
    return path_from_utf8(utf8(folder)) / (std::string(build_settings::APP_ID) + ".instance");
}

std::filesystem::path instance_lock_path(const std::filesystem::path& socket) {
    std::filesystem::path lock = socket;
    lock += ".lock";
    return lock;
}

bool hand_over_to_running_program(const FileList& files, const std::filesystem::path& socket) {
    if (socket.empty()) {
        return false;
    }
    std::string message;
    for (const auto& file : files) {
        // The running program has a working folder of its own.
        message += path_to_utf8(std::filesystem::absolute(file).lexically_normal());
        message += END_OF_LIST;
    }
    message += END_OF_LIST;

    QLocalSocket connection;
    if (!connect_to_running_program(connection, socket)) {
        return false;
    }
    connection.write(message.data(), static_cast<qint64>(message.size()));
    const QDeadlineTimer deadline(WAIT_MS);
    while (connection.bytesToWrite() > 0) {
        if (!connection.waitForBytesWritten(remaining_ms(deadline))) {
            return false;
        }
    }
    while (connection.bytesAvailable() < 1) {
        if (!connection.waitForReadyRead(remaining_ms(deadline))) {
            return false;
        }
    }
    char answer = 0;
    return connection.getChar(&answer) && answer == TAKEN;
}

InstanceServer::InstanceServer(std::function<void(const FileList&)> open, QObject* parent,
                               const std::filesystem::path& socket)
    : QObject(parent), open_(std::move(open)) {
    if (socket.empty()) {
        return;
    }
    // Whoever holds the lock serves, for as long as it runs: of two programs started at
    // the same moment only one can, and the other hands its files to that one. Qt takes
    // a lock for left behind only when the program that made it is gone.
    lock_ = std::make_unique<QLockFile>(qs(path_to_utf8(instance_lock_path(socket))));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock()) {
        return;
    }
    const QString name = instance_server_name(socket);
    // With the lock held no other program of ours serves: a socket at the name was left
    // by one that was killed.
    QLocalServer::removeServer(name);
    server_ = std::make_unique<QLocalServer>();
    // Only this user may connect: the socket file is closed to others (on Windows, the
    // pipe's access list names this user alone).
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Qt stops accepting while this many wait to be taken, so that connections nobody
    // ends cannot use up the program's file handles, which its autosave needs.
    server_->setMaxPendingConnections(CONNECTIONS_AT_A_TIME);
    if (!server_->listen(name)) {
        server_.reset();
        lock_->unlock();
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() {
    if (!server_) {
        return;
    }
    // The connections end with the server, and nothing more is taken on meanwhile.
    disconnect(server_.get(), nullptr, this, nullptr);
    for (QLocalSocket* connection : server_->findChildren<QLocalSocket*>()) {
        disconnect(connection, nullptr, this, nullptr);
    }
}

bool InstanceServer::listening() const { return server_ != nullptr; }

void InstanceServer::accept() {
    while (open_connections_ < CONNECTIONS_AT_A_TIME) {
        QLocalSocket* connection = server_->nextPendingConnection();
        if (!connection) {
            return;
        }
        ++open_connections_;
        auto received = std::make_shared<std::string>();
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection, received] { read_from(connection, *received); });
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QObject::destroyed, this, [this] {
            --open_connections_;
            accept();  // the next one waiting
        });
        schedule_once(CONNECTION_TIME_MS, connection, [connection] { connection->abort(); });
    }
}

void InstanceServer::read_from(QLocalSocket* connection, std::string& received) {
    const QByteArray arrived = connection->readAll();
    received.append(arrived.constData(), static_cast<std::size_t>(arrived.size()));
    const bool too_large = received.size() > LARGEST_MESSAGE;
    const bool complete = !too_large && received.ends_with(std::string(2, '\0'));
    if (!complete && !too_large) {
        return;  // the rest is still on its way
    }
    const FileList files = complete ? files_in(received) : FileList();
    disconnect(connection, &QLocalSocket::readyRead, this, nullptr);  // one message a connection
    if (complete) {
        // Out now, not from the event loop once the files are open: the start that waits
        // for it ends that much sooner.
        connection->putChar(TAKEN);
        connection->flush();
    }
    connection->disconnectFromServer();
    if (complete) {
        open_(files);
    }
}

}  // namespace zensomat
