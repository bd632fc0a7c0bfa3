#pragma once

#include <filesystem>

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

}  // namespace zensomat::test
