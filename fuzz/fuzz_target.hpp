#pragma once

// What every fuzz target shares: the entry point that libFuzzer and the replay program
// call, the view of its input as text, and the way a broken promise ends the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace zensomat::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborting, not throwing: libFuzzer then keeps the input, and the replay test fails
// even where a caller would have swallowed an exception.
[[noreturn]] inline void fail(const char* promise) {
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

inline void require(bool holds, const char* promise) {
    if (!holds) {
        fail(promise);
    }
}

}  // namespace zensomat::fuzz
