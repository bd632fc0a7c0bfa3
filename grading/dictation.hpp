#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zensomat {

// One error limit: the highest error count (inclusive) that still earns `note`.
struct Grenze {
    std::string note;
    double max_fehler = 0.0;

    bool operator==(const Grenze&) const = default;
};

// The error limits in display order. The order also breaks ties between equal limits.
using Grenzen = std::vector<Grenze>;

const Grenzen& DIKTAT_DEFAULT();

// diktat_schluessel.json in config_dir.
std::filesystem::path DIKTAT_CONFIG_FILE();

// The limits as the file holds them, unvalidated; a copy of the defaults when the file
// is missing or damaged (a limit that is not finite counts as damage). Never fails and
// never touches the file.
Grenzen lade_diktat_schluessel();
// Replaces the limits file with `s` exactly as given; failures reach the caller, and a
// limit that is not finite is one.
void speichere_diktat_schluessel(const Grenzen& s);

// The grade whose limit is the smallest one not below `fehler` (equal limits: the
// earlier entry); "6" when no limit is high enough or there are no limits.
std::string diktat_note_von_fehlern(double fehler, const Grenzen& grenzen);

}  // namespace zensomat
