// Times the whole overview against what libharu alone needs for the same drawing, and
// the shares of reading, lower-casing and sorting. Run by `make bench`.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_libharu_report.hpp"
#include "bench/log_generator.hpp"
#include "bench/peak_memory.hpp"
#include "common/platform.hpp"
#include "overview/combined_table.hpp"
#include "overview/overview_export.hpp"
#include "overview/overview_report.hpp"
#include "overview/win_ansi.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"
#include "support/recording_canvas.hpp"

namespace zensomat::bench {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t SIZES[] = {1'000, 10'000, 100'000};
constexpr std::size_t PEAK_MEMORY_ROWS = 100'000;
constexpr std::string_view PEAK_MEMORY_MODE = "--peak-memory-of";

// The generated logs are whole; nothing is ever set aside from them.
std::vector<TornRow> no_torn_rows;

fs::path& bench_root() {
    static fs::path root;
    return root;
}

// Logs of one size, and the report's drawing calls with their texts already in WinAnsi
// for the bare libharu report.
struct Workload {
    fs::path folder;
    Settings settings;  // both result folders in `folder`
    std::vector<support::RecordingCanvas::Op> ops;
    int pages = 0;
};

const Workload& workload(std::size_t rows) {
    static std::map<std::size_t, Workload> cache;
    const auto [entry, added] = cache.try_emplace(rows);
    Workload& work = entry->second;
    if (added) {
        work.folder = bench_root() / std::to_string(rows);
        fs::create_directories(work.folder);
        write_realistic_logs(work.folder, rows);
        work.settings = Settings(path_to_utf8(work.folder), path_to_utf8(work.folder));
        std::vector<ResultRow> table = read_combined_rows(work.settings, no_torn_rows);
        sort_combined_table(table);
        support::RecordingCanvas canvas(PAGE_WIDTH, PAGE_HEIGHT);
        draw_overview_report(canvas, table);
        for (auto& op : canvas.ops) {
            if (op.kind == support::RecordingCanvas::Kind::TextLeft ||
                op.kind == support::RecordingCanvas::Kind::TextRight) {
                std::string encoded;
                append_win_ansi(encoded, op.text);
                op.text = std::move(encoded);
            }
        }
        work.pages = canvas.page_count();
        work.ops = std::move(canvas.ops);
    }
    return work;
}

void count_rows_and_pages(benchmark::State& state, const Workload& work) {
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pages"] = work.pages;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The overview and the bare libharu loop take turns, so that whatever else the machine is
// doing at a moment weighs on both alike; the ratio is the median of the runs' ratios.
void overview_against_libharu(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    const Workload& work = workload(static_cast<std::size_t>(state.range(0)));
    // One untimed round first: both sides then find their memory already mapped.
    draw_with_bare_libharu(work.ops, PAGE_WIDTH, PAGE_HEIGHT, work.folder / "bare_libharu.pdf");
    export_overview(work.settings, no_torn_rows);

    std::vector<double> bare;
    std::vector<double> whole;
    std::vector<double> ratios;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        draw_with_bare_libharu(work.ops, PAGE_WIDTH, PAGE_HEIGHT, work.folder / "bare_libharu.pdf");
        const Clock::time_point between = Clock::now();
        export_overview(work.settings, no_torn_rows);
        const Clock::time_point end = Clock::now();
        bare.push_back(ms(start, between));
        whole.push_back(ms(between, end));
        ratios.push_back(whole.back() / bare.back());
        state.SetIterationTime(whole.back() / 1000.0);
    }
    state.counters["overview_ms"] = median(whole);
    state.counters["libharu_ms"] = median(bare);
    state.counters["ratio"] = median(ratios);
    count_rows_and_pages(state, work);
}

void read_logs(benchmark::State& state) {
    const Workload& work = workload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_combined_rows(work.settings, no_torn_rows));
    }
}

void lower_case_names(benchmark::State& state) {
    const Workload& work = workload(static_cast<std::size_t>(state.range(0)));
    const std::vector<ResultRow> rows = read_combined_rows(work.settings, no_torn_rows);
    for (auto _ : state) {
        benchmark::DoNotOptimize(name_ranks(rows));
    }
}

void sort_table(benchmark::State& state) {
    const Workload& work = workload(static_cast<std::size_t>(state.range(0)));
    const std::vector<ResultRow> rows = read_combined_rows(work.settings, no_torn_rows);
    std::vector<ResultRow> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = rows;
        state.ResumeTiming();
        sort_combined_table(copy);
    }
}

// Remembers each run's real time (ms) under "name/rows" for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median comes after the single runs and replaces them.
        for (const Run& run : runs) {
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration ||
                                        run.aggregate_name == "median")) {
                const std::string key = run.run_name.function_name + "/" + run.run_name.args;
                times_[key] = run.GetAdjustedRealTime();
                for (const auto& [counter, value] : run.counters) {
                    times_[counter + "/" + run.run_name.args] = value;
                }
            }
        }
    }

    double ms(const std::string& name, std::size_t rows) const {
        const auto found = times_.find(name + "/" + std::to_string(rows));
        return found == times_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> times_;
};

void print_summary(const SummaryReporter& times, long peak_kib) {
    std::printf("\nOverview against bare libharu (medians of alternating runs)\n");
    std::printf("%8s %7s %12s %10s %7s %12s %9s %9s %9s\n", "rows", "pages", "overview ms",
                "libharu ms", "ratio", "rows/s", "reading", "lowering", "sorting");
    for (const std::size_t rows : SIZES) {
        const double whole = times.ms("overview_ms", rows);
        const double bare = times.ms("libharu_ms", rows);
        if (whole <= 0.0 || bare <= 0.0) {
            continue;
        }
        const auto share = [&](const char* name) { return 100.0 * times.ms(name, rows) / whole; };
        std::printf("%8zu %7d %12.1f %10.1f %7.2f %12.0f %8.1f%% %8.1f%% %8.1f%%\n", rows,
                    workload(rows).pages, whole, bare, times.ms("ratio", rows),
                    static_cast<double>(rows) / (whole / 1000.0), share("read_logs"),
                    share("lower_case_names"), share("sort_table"));
    }
    std::printf("(sorting includes lowering; shares are of the whole overview)\n");
    if (peak_kib >= 0) {
        std::printf("Peak memory of one overview of %zu rows: %.1f MiB\n", PEAK_MEMORY_ROWS,
                    static_cast<double>(peak_kib) / 1024.0);
    } else {
        std::printf("Peak memory: not measurable on this system\n");
    }
}

// The overview once in a process of its own, so that nothing of the benchmarks counts.
int peak_memory_child(const fs::path& folder, const fs::path& result) {
    const Settings settings(path_to_utf8(folder), path_to_utf8(folder));
    export_overview(settings, no_torn_rows);
    std::FILE* out = std::fopen(result.string().c_str(), "w");
    if (!out) {
        return 1;
    }
    std::fprintf(out, "%ld\n", peak_resident_kib());
    return std::fclose(out) == 0 ? 0 : 1;
}

// Started before the benchmarks, while this process is small: on Linux a child's peak
// can never be below the size its parent had when it was forked.
long measure_peak_memory(const char* self) {
    const fs::path folder = bench_root() / "peak";
    fs::create_directories(folder);
    write_realistic_logs(folder, PEAK_MEMORY_ROWS);
    const fs::path result = bench_root() / "peak.txt";
    const std::string command = "\"" + std::string(self) + "\" " + std::string(PEAK_MEMORY_MODE) +
                                " \"" + folder.string() + "\" \"" + result.string() + "\"";
    if (std::system(command.c_str()) != 0) {
        return -1;
    }
    long kib = -1;
    if (std::FILE* in = std::fopen(result.string().c_str(), "r")) {
        if (std::fscanf(in, "%ld", &kib) != 1) {
            kib = -1;
        }
        std::fclose(in);
    }
    fs::remove_all(folder);
    return kib;
}

fs::path make_bench_root() {
    std::random_device random;
    const fs::path root =
        fs::temp_directory_path() / ("zensomat-bench-" + std::to_string(random()));
    fs::create_directories(root);
    return root;
}

}  // namespace

int run(int argc, char** argv) {
    if (argc == 4 && argv[1] == PEAK_MEMORY_MODE) {
        return peak_memory_child(argv[2], argv[3]);
    }
    bench_root() = make_bench_root();
    const long peak_kib = measure_peak_memory(argv[0]);

    benchmark::Initialize(&argc, argv);
    for (const std::size_t rows : SIZES) {
        // About ten seconds of alternating runs at every size.
        const auto rounds = static_cast<benchmark::IterationCount>(std::max<std::size_t>(9, 4'000'000 / rows / 4));
        benchmark::RegisterBenchmark("overview_against_libharu", overview_against_libharu)
            ->Arg(static_cast<std::int64_t>(rows))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(rounds);
    }
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"read_logs", read_logs},
        {"lower_case_names", lower_case_names},
        {"sort_table", sort_table},
    };
    for (const std::size_t rows : SIZES) {
        for (const auto& [name, function] : benchmarks) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(static_cast<std::int64_t>(rows))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                // Both sides are timed warm: the first run of each pays for faulting in
                // fresh memory, which on virtual machines costs more than the work itself.
                ->MinWarmUpTime(1.0)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary(reporter, peak_kib);
    benchmark::Shutdown();

    std::error_code ignored;
    fs::remove_all(bench_root(), ignored);
    return 0;
}

}  // namespace zensomat::bench

int main(int argc, char** argv) { return zensomat::bench::run(argc, argv); }
