#include "update/update_fetch.hpp"

#include <system_error>

#include "common/program_folders.hpp"
#include "zensomat/build_settings.hpp"

namespace zensomat {

const std::string& update_url() {
    static const std::string url =
        std::string("https://") + build_settings::UPDATE_HOST + "/files/downloads/update.txt";
    return url;
}

std::filesystem::path shipped_ca_bundle(const std::filesystem::path& folder) {
    std::filesystem::path bundle = folder / CA_BUNDLE_FILE_NAME;
    std::error_code error;
    return std::filesystem::is_regular_file(bundle, error) ? bundle : std::filesystem::path();
}

FetchOptions default_fetch_options() {
    FetchOptions options;
    options.url = update_url();
    options.ca_bundle = shipped_ca_bundle(data_dir());
    return options;
}

}  // namespace zensomat
