#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace zensomat {

// Base grade 1…6 to the lowest percentage that still earns it, strictly falling.
using Schluessel = std::map<int, double>;

const Schluessel& DEFAULT_SCHLUESSEL();

// noten_schluessel.json in config_dir.
std::filesystem::path CONFIG_FILE();

// The key from the key file when it holds a valid key, else a copy of the default.
// Never fails and reports nothing.
Schluessel lade_schluessel();
// Replaces the key file; failures (folder or file not writable, a value that is not
// finite) reach the caller.
void speichere_schluessel(const Schluessel& schluessel);

// True when the key holds 1…6 with finite values and each value is greater than the
// next one.
bool ist_monoton_absteigend(const Schluessel& schluessel);

// Turns points into a grade by the percentage key.
class Zensomat {
public:
    Zensomat(double max_p, const Schluessel& schluessel);

    void setze_neuen_schluessel(const Schluessel& s);
    // One of the fifteen grades. Throws Error for a maximum of 0 (division by zero)
    // and for a maximum or points that are not finite.
    std::string berechne(double punkte) const;

    double max_p;
    Schluessel schluessel;
};

}  // namespace zensomat
