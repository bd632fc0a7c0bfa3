#include "grading/error_limits_file.hpp"

#include <vector>

#include "common/program_folders.hpp"
#include "grading/json_key_file.hpp"

namespace zensomat {

std::filesystem::path error_limits_file() { return config_dir() / "diktat_schluessel.json"; }

ErrorLimits load_error_limits() {
    const auto members = read_key_file(error_limits_file());
    if (!members) {
        return default_error_limits();
    }
    ErrorLimits limits;
    limits.reserve(members->size());
    for (const auto& member : *members) {
        limits.push_back({member.name, member.value});
    }
    return limits;
}

void save_error_limits(const ErrorLimits& limits) {
    std::vector<KeyFileMember> members;
    members.reserve(limits.size());
    for (const auto& limit : limits) {
        members.push_back({limit.grade, limit.max_errors});
    }
    write_key_file(error_limits_file(), members);
}

}  // namespace zensomat
