#include "fuzz/scratch_settings.hpp"

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "common/platform.hpp"
#include "fuzz/fuzz_target.hpp"

namespace zensomat::fuzz {

namespace {

std::filesystem::path make_unique_folder() {
    std::random_device random;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    require(!error, "the temporary folder is known");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            base / ("zensomat-fuzz-" + std::to_string(random()) + std::to_string(random()));
        if (std::filesystem::create_directory(folder, error)) {
            return folder;
        }
    }
    fail("a scratch folder can be created");
}

class ScratchFolder {
public:
    ScratchFolder()
        : path_(make_unique_folder()), settings_(path_to_utf8(path_), path_to_utf8(path_)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const Settings& settings() const { return settings_; }

private:
    std::filesystem::path path_;
    Settings settings_;
};

}  // namespace

const Settings& scratch_settings() {
    static const ScratchFolder folder;
    return folder.settings();
}

std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    require(in.is_open(), "a file in the scratch folder can be opened");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    require(!in.bad(), "a file in the scratch folder can be read");
    return bytes;
}

std::size_t require_torn_row_kept(const std::filesystem::path& log, std::string_view before,
                                  const std::optional<TornRow>& torn) {
    // The files that belong to this log: every name that starts with the log's own name.
    const std::string prefix = path_to_utf8(log.filename()) + ".";
    std::vector<std::filesystem::path> beside;
    for (const auto& entry : std::filesystem::directory_iterator(log.parent_path())) {
        if (path_to_utf8(entry.path().filename()).starts_with(prefix)) {
            beside.push_back(entry.path());
        }
    }
    const std::string now = read_bytes(log);
    std::size_t stayed = before.size();
    if (torn) {
        require(torn->log == log, "a torn row names its own log");
        require(beside.size() == 1 && beside.front() == torn->kept_in,
                "a torn row is kept in exactly the file it names");
        const std::string moved = read_bytes(torn->kept_in);
        require(!moved.empty() && moved.size() <= before.size(), "a torn row has bytes");
        stayed = before.size() - moved.size();
        require(before.substr(stayed) == moved, "the torn row's file holds the bytes that left the log");
        std::error_code ignored;
        std::filesystem::remove(torn->kept_in, ignored);
    } else {
        require(beside.empty(), "nothing is set aside without being reported");
    }
    require(std::string_view(now).substr(0, stayed) == before.substr(0, stayed),
            "the log keeps every byte before the torn row");
    return stayed;
}

void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    require(!out.fail(), "the input can be written to its file");
}

}  // namespace zensomat::fuzz
