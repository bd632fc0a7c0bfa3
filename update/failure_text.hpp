#pragma once

#include <exception>
#include <string>

namespace zensomat {

// The exception as a log reader sees it: its kind and its what() text. The update check
// must turn every failure into a log line instead of letting it escape.
std::string printed_exception(const std::exception_ptr& failure);

}  // namespace zensomat
