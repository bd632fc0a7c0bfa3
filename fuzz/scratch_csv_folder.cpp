#include "fuzz/scratch_csv_folder.hpp"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "common/platform.hpp"
#include "fuzz/fuzz_target.hpp"
#include "storage/settings.hpp"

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
    ScratchFolder() : path_(make_unique_folder()) {
        APP_CONFIG().set("paths", "csv_dir", path_to_utf8(path_));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& scratch_csv_folder() {
    static const ScratchFolder folder;
    return folder.path();
}

void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    require(!out.fail(), "the input can be written to its file");
}

}  // namespace zensomat::fuzz
