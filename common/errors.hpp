#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace zensomat {

// A failure whose what() is written for the teacher: the views show it as it is.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a message shows a text from outside (a path, a typed input): whole up to this many
// code points, which is more than any path a teacher really uses, and beyond that cut in
// the middle with "…", so that a box stays a few lines long instead of filling the screen.
inline constexpr std::size_t MESSAGE_TEXT_LIMIT = 200;
std::string shown_text(std::string_view text);
std::string shown_path(const std::filesystem::path& path);
// The same between German quotes: „text“.
std::string quoted_text(std::string_view text);
std::string quoted_path(const std::filesystem::path& path);

// "Die Datei „/pfad“ <problem>: <reason>", for example
// "Die Datei „/x/noten_export.csv“ kann nicht geöffnet werden: Is a directory".
Error file_error(const std::filesystem::path& path, const std::string& problem,
                 const std::error_code& reason);
// The same for a folder: "Der Ordner „/pfad“ <problem>: <reason>".
Error folder_error(const std::filesystem::path& path, const std::string& problem,
                   const std::error_code& reason);

// Why the last call to the system failed, from errno. A file that another program holds
// open without sharing it (Excel does so with a CSV it shows) comes out as
// file_in_use_error(), so that the message says what to do.
std::error_code last_system_error();

// "sie ist in einem anderen Programm geöffnet. …" as the reason of a file_error.
std::error_code file_in_use_error();

}  // namespace zensomat
