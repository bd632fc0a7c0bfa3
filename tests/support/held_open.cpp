#include "tests/support/held_open.hpp"

#include <windows.h>

#include <stdexcept>

#include "common/errors.hpp"

namespace zensomat::test {

HeldOpen::HeldOpen(const std::filesystem::path& file) {
    // Share mode 0: every other open of the file fails with a sharing violation.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot hold " + file.string() + " open: error " +
                                 std::to_string(GetLastError()));
    }
    handle_ = handle;
}

HeldOpen::~HeldOpen() { release(); }

void HeldOpen::release() {
    if (handle_ != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
}

std::string error_text_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

}  // namespace zensomat::test
