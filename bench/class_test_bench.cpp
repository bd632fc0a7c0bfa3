// What the class test window does most: grade the whole table again after every change
// (here a change of the key, the heaviest one), and open a file. Targets: under 2 ms for a
// class of 40, under 50 ms for opening a file of 1,000 pupils. Saving is timed beside them,
// since every change is followed by one within a second. The transfer into a school year's
// points log is timed beside a single calculation's row into the same log: the window
// waits for either.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/log_generator.hpp"
#include "classtest/class_test_file.hpp"
#include "classtest/evaluation.hpp"
#include "classtest/german_numbers.hpp"
#include "classtest/transfer.hpp"
#include "common/platform.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"

namespace zensomat::bench {

namespace {

namespace fs = std::filesystem;

const PercentageKey IHK = {{1, 92.0}, {2, 81.0}, {3, 67.0}, {4, 50.0}, {5, 30.0}, {6, 0.0}};
const PercentageKey LINEAR = {{1, 85.0}, {2, 70.0}, {3, 55.0}, {4, 40.0}, {5, 20.0}, {6, 0.0}};

// A class as a teacher types it: results in half points with a decimal comma, a few pupils
// absent, one paper not yet marked and one typing slip.
ClassTest realistic_class(std::size_t pupils) {
    static const char* const FIRST[] = {"Jürgen", "Ayşe", "Lukas", "Mia", "Ömer", "Zoé",
                                        "Ben", "Emilia", "Yusuf", "Hannah", "Ελένη", "Paul"};
    static const char* const LAST[] = {"Müller", "Yılmaz", "Schmidt", "Weiß", "Nguyen",
                                       "Kowalski", "Becker", "Hoffmann", "Öztürk", "Wagner"};
    std::mt19937 random(7);
    std::normal_distribution<double> points(34.0, 9.0);
    ClassTest test;
    test.head = {"Bruchrechnen", "6b", {2026, 12, 16}, TestKind::Points, 50.0, 0.5,
                 "klassisches Diktat"};
    test.key = {"IHK", IHK, default_error_limits()};
    test.rule = {"drittel", 0.0};
    for (std::size_t i = 0; i < pupils; ++i) {
        Pupil pupil;
        pupil.name = std::string(LAST[random() % std::size(LAST)]) + ", " +
                     FIRST[random() % std::size(FIRST)];
        const double reached = std::clamp(std::round(points(random) * 2.0) / 2.0, 0.0, 50.0);
        pupil.result = short_number_text(reached);
        pupil.absent = i % 19 == 7;
        pupil.entry_number = static_cast<int>(i) + 1;
        test.pupils.push_back(std::move(pupil));
    }
    test.pupils.at(pupils / 2).result.clear();
    test.pupils.at(pupils / 3).result = "12,3";
    return test;
}

// A folder of this run's own, removed when the program ends.
struct Scratch {
    fs::path folder;
    Scratch() {
        folder = fs::temp_directory_path() / ("zensomat-class-test-bench-" +
                                              std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const fs::path& scratch_folder() {
    static const Scratch scratch;
    return scratch.folder;
}

void regrade_class_of_40_after_key_change(benchmark::State& state) {
    state.SetLabel("target: under 2 ms");
    ClassTest test = realistic_class(40);
    bool linear = false;
    for (auto _ : state) {
        linear = !linear;
        test.key.percentages = linear ? LINEAR : IHK;
        benchmark::DoNotOptimize(evaluate(test));
    }
}

void open_class_test_of_1000(benchmark::State& state) {
    const fs::path file = scratch_folder() / "Bruchrechnen_6b_2026-12-16.zkl";
    write_class_test(file, realistic_class(1000));
    state.counters["file_KiB"] = static_cast<double>(fs::file_size(file)) / 1024.0;
    state.SetLabel("target: under 50 ms");
    for (auto _ : state) {
        const ClassTest test = read_class_test(file);
        benchmark::DoNotOptimize(evaluate(test));
    }
}

void save_class_of_40(benchmark::State& state) {
    const fs::path file = scratch_folder() / "Klasse_40.zkl";
    const ClassTest test = realistic_class(40);
    for (auto _ : state) {
        write_class_test(file, test);
    }
}

// A points log of 100,000 rows, as years of a school's results leave it.
const fs::path& folder_with_points_log_of_100000() {
    static const fs::path folder = [] {
        const fs::path made = scratch_folder() / "Ergebnisse";
        fs::create_directories(made);
        write_realistic_logs(made, 200'000);  // every other row is a points row
        return made;
    }();
    return folder;
}

// Each run starts from the same log: the rows of the run before are cut off untimed.
template <typename Append>
void time_appends_to_log_of_100000(benchmark::State& state, const Append& append) {
    const fs::path& folder = folder_with_points_log_of_100000();
    const Settings settings(path_to_utf8(folder), path_to_utf8(folder));
    const fs::path log = folder / "noten_export.csv";
    const std::uintmax_t size = fs::file_size(log);
    for (auto _ : state) {
        append(settings);
        state.PauseTiming();
        fs::resize_file(log, size);
        state.ResumeTiming();
    }
}

void transfer_class_of_35_into_log_of_100000(benchmark::State& state) {
    const ClassTest test = realistic_class(35);
    time_appends_to_log_of_100000(state, [&](const Settings& settings) {
        benchmark::DoNotOptimize(transfer_to_result_logs(test, settings));
    });
}

void append_one_row_to_log_of_100000(benchmark::State& state) {
    time_appends_to_log_of_100000(state, [](const Settings& settings) {
        benchmark::DoNotOptimize(
            append_points_row(settings, {"Yılmaz, Ayşe", "Bruchrechnen", 41.5, "2", "gut (2)"}));
    });
}

}  // namespace

BENCHMARK(regrade_class_of_40_after_key_change)->Unit(benchmark::kMicrosecond);
BENCHMARK(open_class_test_of_1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(save_class_of_40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(transfer_class_of_35_into_log_of_100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(append_one_row_to_log_of_100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace zensomat::bench
