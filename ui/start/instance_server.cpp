#include "ui/start/instance_server.hpp"

#include <QSocketNotifier>

#include <memory>

#include "common/platform.hpp"
#include "zensomat/build_settings.hpp"

namespace zensomat {

namespace {

constexpr int ANSWER_WAIT_MS = 3000;
// A list of file names is a few hundred bytes; anything far larger is not one of ours.
constexpr std::size_t LARGEST_MESSAGE = 1 << 20;
constexpr char TAKEN = 'k';
// Each file name ends with a zero byte, which no path holds; an empty name ends the list.
constexpr std::string_view END_OF_LIST{"\0", 1};

}  // namespace

std::filesystem::path instance_socket_path() {
    const std::filesystem::path folder = private_socket_folder();
    if (folder.empty()) {
        return {};
    }
    return folder / (std::string(build_settings::APP_ID) + ".instance");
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
    return send_locally(socket, message, ANSWER_WAIT_MS) == TAKEN;
}

InstanceServer::InstanceServer(std::function<void(const FileList&)> open, QObject* parent,
                               const std::filesystem::path& socket)
    : QObject(parent), open_(std::move(open)), socket_(socket) {
    if (socket_.empty()) {
        return;
    }
    listener_ = listen_locally(socket_);
    if (listener_ < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() {
    if (listener_ >= 0) {
        close_handle(listener_);
        // Only the socket we made; a later program may have taken the name since.
        std::error_code ignored;
        std::filesystem::remove(socket_, ignored);
    }
}

bool InstanceServer::listening() const { return listener_ >= 0; }

void InstanceServer::accept() {
    for (int connection = accept_locally(listener_); connection >= 0;
         connection = accept_locally(listener_)) {
        if (!peer_is_same_user(connection)) {
            close_handle(connection);
            continue;
        }
        auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
        auto received = std::make_shared<std::string>();
        connect(notifier, &QSocketNotifier::activated, this,
                [this, connection, notifier, received] {
                    read_from(connection, notifier, *received);
                });
    }
}

void InstanceServer::read_from(int connection, QSocketNotifier* notifier, std::string& received) {
    const bool open = receive_available(connection, received);
    const bool complete = received.size() >= 2 && received.ends_with(std::string(2, '\0'));
    if (!complete && open && received.size() <= LARGEST_MESSAGE) {
        return;  // the rest is still on its way
    }
    notifier->setEnabled(false);
    notifier->deleteLater();
    if (complete && received.size() <= LARGEST_MESSAGE) {
        send_byte(connection, TAKEN);
    }
    close_handle(connection);
    if (!complete || received.size() > LARGEST_MESSAGE) {
        return;
    }
    FileList files;
    std::size_t start = 0;
    for (std::size_t end = received.find('\0'); end != start;
         start = end + 1, end = received.find('\0', start)) {
        files.push_back(path_from_utf8(std::string_view(received).substr(start, end - start)));
    }
    open_(files);
}

}  // namespace zensomat
