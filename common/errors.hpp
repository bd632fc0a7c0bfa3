#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zensomat {

// A failure whose what() is written for the teacher: the views show it as it is.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Die Datei „/pfad“ <problem>: <reason>", for example
// "Die Datei „/x/noten_export.csv“ kann nicht geöffnet werden: Is a directory".
Error file_error(const std::filesystem::path& path, const std::string& problem,
                 const std::error_code& reason);
// The same for a folder: "Der Ordner „/pfad“ <problem>: <reason>".
Error folder_error(const std::filesystem::path& path, const std::string& problem,
                   const std::error_code& reason);

std::error_code last_system_error();

}  // namespace zensomat
