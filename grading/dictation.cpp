#include "grading/dictation.hpp"

#include <algorithm>
#include <cmath>

#include "common/program_folders.hpp"
#include "grading/json_key_file.hpp"

namespace zensomat {

const Grenzen& DIKTAT_DEFAULT() {
    static const Grenzen limits = {
        {"1", 0.0},   {"1-", 0.5},  {"2+", 1.0},  {"2", 2.0},   {"2-", 2.5},
        {"3+", 3.0},  {"3", 5.5},   {"3-", 6.5},  {"4+", 7.0},  {"4", 9.5},
        {"4-", 10.5}, {"5+", 11.5}, {"5", 14.5},  {"5-", 15.5}, {"6", 16.0}};
    return limits;
}

std::filesystem::path DIKTAT_CONFIG_FILE() { return config_dir() / "diktat_schluessel.json"; }

Grenzen lade_diktat_schluessel() {
    const auto members = read_key_file(DIKTAT_CONFIG_FILE());
    if (!members) {
        return DIKTAT_DEFAULT();
    }
    Grenzen limits;
    limits.reserve(members->size());
    for (const auto& member : *members) {
        limits.push_back({member.name, member.value});
    }
    return limits;
}

void speichere_diktat_schluessel(const Grenzen& s) {
    std::vector<KeyFileMember> members;
    members.reserve(s.size());
    for (const auto& limit : s) {
        members.push_back({limit.note, limit.max_fehler});
    }
    write_key_file(DIKTAT_CONFIG_FILE(), members);
}

std::string diktat_note_von_fehlern(double fehler, const Grenzen& grenzen) {
    std::vector<const Grenze*> by_limit;
    by_limit.reserve(grenzen.size());
    for (const auto& limit : grenzen) {
        by_limit.push_back(&limit);
    }
    // A NaN limit never qualifies; ordering it last keeps the sort well defined.
    std::stable_sort(by_limit.begin(), by_limit.end(), [](const Grenze* a, const Grenze* b) {
        if (std::isnan(a->max_fehler) || std::isnan(b->max_fehler)) {
            return !std::isnan(a->max_fehler) && std::isnan(b->max_fehler);
        }
        return a->max_fehler < b->max_fehler;
    });
    for (const Grenze* limit : by_limit) {
        if (limit->max_fehler >= fehler) {
            return limit->note;
        }
    }
    return "6";
}

}  // namespace zensomat
