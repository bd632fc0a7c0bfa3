#pragma once

#include <QString>

#include <filesystem>
#include <memory>
#include <string>

class QLockFile;

namespace zensomat {

// The name of this computer as QLockFile writes it into a lock file.
QString lock_computer_name();

// Keeps a second program off a class test while this one has it open, also on another
// computer when the test lies on a network drive: a lock file beside the test,
// ".<name>.zkl.lock", which holds the process id and the computer of its holder. A holder
// on this computer that is gone (killed, crashed) is taken over. A holder on another
// computer is never taken over, however old its lock: a test may stay open there for days.
class ClassTestLock {
public:
    enum class State {
        Locked,         // this program holds the lock
        HeldElsewhere,  // another program holds it
        Refused,        // the folder refuses the lock file: nothing can be written there
        Unavailable,    // no lock could be made for another reason; the test goes without
    };

    // Tries once to lock `file`, without waiting.
    explicit ClassTestLock(const std::filesystem::path& file);
    // Lets the lock go and removes its file.
    ~ClassTestLock();
    ClassTestLock(const ClassTestLock&) = delete;
    ClassTestLock& operator=(const ClassTestLock&) = delete;

    State state() const { return state_; }
    const std::filesystem::path& lock_file() const { return lock_file_; }
    // For HeldElsewhere: where the test is open, for a sentence of the teacher's: "in
    // Zensomat auf dem Computer „…“", "in einem anderen Zensomat auf diesem Computer" or,
    // when the lock file does not tell, "in einem anderen Zensomat".
    const std::string& holder() const { return holder_; }
    // Whether the holder is on another computer or unknown: only then can the teacher be
    // the one to know that it is gone.
    bool holder_may_be_gone() const { return holder_may_be_gone_; }

private:
    std::filesystem::path lock_file_;
    std::unique_ptr<QLockFile> lock_;
    State state_ = State::Unavailable;
    std::string holder_;
    bool holder_may_be_gone_ = true;
};

}  // namespace zensomat
