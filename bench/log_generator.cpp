#include "bench/log_generator.hpp"

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/atomic_file.hpp"
#include "common/number_text.hpp"
#include "grading/grade_notation.hpp"
#include "storage/csv.hpp"

namespace zensomat::bench {

namespace {

constexpr std::array<std::string_view, 30> FIRST_NAMES = {
    "Anna",  "Ben",   "Jürgen", "Özlem", "Émile", "Zoë",   "Lukas", "Sophie", "Mia",  "Noah",
    "Leon",  "Emma",  "Hannah", "Paul",  "Jonas", "Lea",   "Finn",  "Lena",   "Elias", "Marie",
    "Ömer",  "Ayşe",  "Lars",   "Maja",  "Björn", "Chloé", "Luca",  "Mira",   "Tim",  "Ida"};
constexpr std::array<std::string_view, 10> LAST_NAMES = {
    "Müller", "Schäfer", "Weiß", "Groß", "Becker", "Hoffmann", "Köhler", "Yılmaz", "Öztürk",
    "Krüger"};
constexpr std::array<std::string_view, 6> SUBJECTS = {"Mathe",    "Deutsch", "Sachkunde",
                                                      "Englisch", "Musik",   "Kunst"};
constexpr std::array<std::string_view, 6> TOPICS = {"Frühling", "Herbst",      "Tiere",
                                                    "Ferien",   "Weihnachten", "Märchen"};
constexpr std::array<std::string_view, 5> KINDS = {
    "klassisches Diktat", "Hördiktat", "Schleichdiktat", "Laufdiktat", "Partnerdiktat"};
constexpr std::size_t PUPILS = 300;

std::string upper_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string stamp(int day_of_year, int minute_of_day, bool loose) {
    const int month = 1 + day_of_year / 28;
    const int day = 1 + day_of_year % 28;
    char text[32];
    std::snprintf(text, sizeof text, loose ? "%d.%d.2025 %d:%02d" : "%02d.%02d.2025 %02d:%02d",
                  day, month, minute_of_day / 60, minute_of_day % 60);
    return text;
}

}  // namespace

void write_realistic_logs(const std::filesystem::path& folder, std::size_t rows) {
    std::mt19937 random(20250307);
    std::vector<std::string> pupils;
    for (std::size_t i = 0; i < PUPILS; ++i) {
        pupils.push_back(std::string(FIRST_NAMES[i % FIRST_NAMES.size()]) + " " +
                         std::string(LAST_NAMES[(i / FIRST_NAMES.size()) % LAST_NAMES.size()]));
    }
    std::string points;
    std::string dictation;
    append_csv_row(points, {"Datum", "Name", "Fach", "Punkte", "Note", "Beschreibung"});
    append_csv_row(dictation, {"Datum", "Name", "Diktat-Thema", "Art", "Fehler", "Note",
                            "Beschreibung"});
    const auto pick = [&](std::size_t size) { return random() % size; };
    for (std::size_t i = 0; i < rows; ++i) {
        // Time goes forward through the year, a lesson of results at a time.
        const int day_of_year = static_cast<int>(i * 336 / rows);
        const int minute_of_day = 8 * 60 + static_cast<int>(i % 480);
        const std::size_t roll = pick(100);
        const std::string date = roll == 0   ? "7.3.25"
                                  : roll == 1 ? stamp(day_of_year, minute_of_day, true)
                                              : stamp(day_of_year, minute_of_day, false);
        std::string name = pupils[pick(pupils.size())];
        if (pick(50) == 0) {
            name = upper_ascii(name);
        }
        const std::string_view note = GRADES[pick(GRADES.size())];
        const std::string description = grade_description(note);
        if (i % 2 == 0) {
            const std::string points_text = number_text(static_cast<double>(pick(101)) / 2.0);
            append_csv_row(points, {date, name, SUBJECTS[pick(SUBJECTS.size())], points_text, note,
                                   description});
        } else {
            const std::string errors_text = number_text(static_cast<double>(pick(41)) / 2.0);
            append_csv_row(dictation, {date, name, TOPICS[pick(TOPICS.size())],
                                    KINDS[pick(KINDS.size())], errors_text, note, description});
        }
    }
    write_file_atomically(folder / "noten_export.csv", points);
    write_file_atomically(folder / "diktat_export.csv", dictation);
}

}  // namespace zensomat::bench
