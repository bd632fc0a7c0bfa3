#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zensomat {

// "https://<update host>/files/downloads/update.txt"; the host is a build setting.
const std::string& update_url();

// The CA certificates shipped beside the program, in data_dir.
inline constexpr std::string_view CA_BUNDLE_FILE_NAME = "cacert.pem";

struct FetchOptions {
    std::string url;
    // Trusted roots; empty asks the system's trust store.
    std::filesystem::path ca_bundle;
    // Bounds the connection and every wait for data, not the whole exchange.
    long timeout_seconds = 5;
    // A larger answer is a failure: the update file is a few lines.
    std::size_t max_body_bytes = 1024 * 1024;
    // Set from another thread to give up, e.g. when the program is closing.
    const std::atomic<bool>* cancel = nullptr;
};

// The CA bundle in `folder` when it is there as a file, else empty (system store).
std::filesystem::path shipped_ca_bundle(const std::filesystem::path& folder);

// update_url() with the shipped CA bundle when there is one.
FetchOptions default_fetch_options();

struct FetchOutcome {
    // The response body; empty optional when the fetch failed.
    std::optional<std::string> body;
    // The failure as the log shows it (kind and details), empty on success.
    std::string failure;
};

}  // namespace zensomat
