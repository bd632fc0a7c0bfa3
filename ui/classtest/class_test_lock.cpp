#include "ui/classtest/class_test_lock.hpp"

#include <QLockFile>
#include <QSysInfo>

#include <system_error>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

namespace {

namespace fs = std::filesystem;

// Qt writes a few short lines; anything larger is not a lock file of ours.
constexpr std::uintmax_t MAX_LOCK_FILE_SIZE = 4096;

constexpr const char* SOMEWHERE_ELSE = "in einem anderen Zensomat";

// QLockFile reads a lock file that is there to learn its holder, and opens it to clear it
// away when its holder is gone. A named pipe or a link to a device in its place would make
// either wait or read for ever.
bool is_readable_lock_file(const fs::path& lock_file) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(lock_file, error);
    if (!fs::exists(status)) {
        return true;
    }
    if (!fs::is_regular_file(status)) {
        return false;
    }
    const std::uintmax_t size = fs::file_size(lock_file, error);
    return !error && size <= MAX_LOCK_FILE_SIZE;
}

}  // namespace

QString lock_computer_name() {
#ifdef _WIN32
    // What QLockFile writes on Windows, which skips the name lookup of QSysInfo.
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

ClassTestLock::ClassTestLock(const fs::path& file)
    : lock_file_(file.parent_path() /
                 path_from_utf8("." + path_to_utf8(file.filename()) + ".lock")) {
    if (!is_readable_lock_file(lock_file_)) {
        // Not made by any Zensomat, yet in the way of every one: the test stays untouched.
        state_ = State::HeldElsewhere;
        holder_ = SOMEWHERE_ELSE;
        return;
    }
    lock_ = std::make_unique<QLockFile>(qs(path_to_utf8(lock_file_)));
    // Never by age: a lock stays as long as its holder lives.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        state_ = State::Locked;
        return;
    }
    switch (lock_->error()) {
        case QLockFile::LockFailedError: state_ = State::HeldElsewhere; break;
        case QLockFile::PermissionError: state_ = State::Refused; break;
        default: state_ = State::Unavailable; break;
    }
    if (state_ != State::HeldElsewhere) {
        return;
    }
    qint64 process = 0;
    QString computer;
    QString program;
    if (!is_readable_lock_file(lock_file_) ||
        !lock_->getLockInfo(&process, &computer, &program) || computer.isEmpty()) {
        holder_ = SOMEWHERE_ELSE;
    } else if (computer.compare(lock_computer_name(), Qt::CaseInsensitive) == 0) {
        holder_ = std::string(SOMEWHERE_ELSE) + " auf diesem Computer";
        holder_may_be_gone_ = false;
    } else {
        holder_ = "in Zensomat auf dem Computer " + quoted_text(utf8(computer));
    }
}

ClassTestLock::~ClassTestLock() = default;

}  // namespace zensomat
