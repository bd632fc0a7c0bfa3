#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zensomat::test {

// Holds a file open without sharing it, as Excel does with a CSV it shows: while this
// object lives, no other program may read, write, replace or delete the file. Only
// Windows has such locks.
class HeldOpen {
public:
    explicit HeldOpen(const std::filesystem::path& file);
    ~HeldOpen();
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    // Closes the file as the other program would when the teacher closes it there.
    void release();

private:
    void* handle_ = nullptr;
};

// What the program's message says of a file that another program holds open.
inline const std::string HELD_OPEN_ADVICE =
    "sie ist in einem anderen Programm geöffnet. Bitte die Datei dort schließen und dann noch "
    "einmal versuchen.";

// The text of the Error that `action` throws; empty when it throws none.
std::string error_text_of(const std::function<void()>& action);

}  // namespace zensomat::test
