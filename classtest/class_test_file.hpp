#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "classtest/class_test.hpp"

namespace zensomat {

class Settings;

// A class test is a document file: UTF-8 JSON with a format number, extension ".zkl".
inline constexpr int CLASS_TEST_FORMAT = 1;
inline constexpr std::string_view CLASS_TEST_EXTENSION = ".zkl";
inline constexpr std::string_view CLASS_TEST_MIME_TYPE = "application/x-zensomat-klassenarbeit";
// Far above any class; a larger file is not one of ours, and the writer never makes one.
inline constexpr std::size_t MAX_CLASS_TEST_FILE_SIZE = 16 << 20;

// The test from a file's text. Throws Error with the reason in German: "Die Datei ist keine
// Zensomat-Klassenarbeit.", "Die Datei ist beschädigt: …" (also for a member name twice in
// one object and a text longer than MAX_TEXT_LENGTH), "Die Datei wurde mit einer neueren
// Version von Zensomat gespeichert (Format 2).". Names come without overrides of the writing
// direction (without_direction_overrides).
ClassTest parse_class_test(std::string_view text);

// Reads and parses the file; throws Error "Die Klassenarbeit „<path>“ kann nicht geöffnet
// werden: <reason>". Never writes, so a refused file stays exactly as it was, and never
// waits: a named pipe or a device is refused before anything is read.
ClassTest read_class_test(const std::filesystem::path& path);

// The file's text: members in a fixed order, two-blank indent, one line per pupil, raw
// UTF-8, the platform's line ends. parse_class_test gives back the same test. Throws Error
// for what no file can hold: a number that is not finite, a day that does not exist, text
// that is not UTF-8.
std::string class_test_text(const ClassTest& test);

// Replaces the file in one step (a crash at any moment leaves the old or the new file),
// keeping its mode; a new file is for its owner only, as it holds pupils' names. Throws
// Error, and the old file then stays as it was; a read-only file is never replaced.
void write_class_test(const std::filesystem::path& path, const ClassTest& test);

// "<Fach>_<Klasse>_<JJJJ-MM-TT>": the name of a class test's files without the extension,
// "Klassenarbeit" for a missing subject, characters that no file name may hold as "_".
std::string class_test_file_stem(const ClassTest& test);

// Where a new class test is kept: in the CSV folder (created when missing),
// "<Fach>_<Klasse>_<JJJJ-MM-TT>.zkl", "Klassenarbeit" for a missing subject, characters
// that no file name may hold as "_", and " (2)", " (3)" … before the extension when the
// name is taken. Throws Error when the folder cannot be made.
std::filesystem::path new_class_test_path(const Settings& settings, const ClassTest& test);

}  // namespace zensomat
