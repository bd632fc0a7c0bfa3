#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace zensomat::test {

// What `action` returns, run on a thread of its own; nothing when it has not finished
// within `limit`, so that a test of something that must never wait for ever fails instead
// of hanging. The thread is then left to itself: `action` must own what it uses.
template <typename Action>
auto finished_within(std::chrono::milliseconds limit, Action action)
    -> std::optional<decltype(action())> {
    using Result = decltype(action());
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    std::thread([promise, action = std::move(action)]() mutable {
        try {
            promise->set_value(action());
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    }).detach();
    if (result.wait_for(limit) != std::future_status::ready) {
        return std::nullopt;
    }
    return result.get();
}

// Whether `file` is there within `limit`: for a mark that another program leaves when it is
// done, which a test cannot wait for otherwise. Bounded, so that a broken program fails
// the test instead of hanging it.
inline bool appears_within(std::chrono::milliseconds limit, const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace zensomat::test
