// Typing a result in the class test window, up to the refreshed evaluation panel: the cell's
// text goes through the table model, becomes an undo step, the whole class is graded again
// and the panel and table repaint. Target: under 16 ms, one frame. Beside it the worst that
// the bound on a test's texts lets in: every name, remark and head text as long as a test
// keeps, each a letter under a pile of combining marks, which layout pays for one by one.

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "classtest/class_test_file.hpp"
#include "classtest/class_test_texts.hpp"
#include "classtest/key_presets.hpp"
#include "common/platform.hpp"
#include "common/unicode.hpp"
#include "storage/settings.hpp"
#include "tests/support/fake_desktop_services.hpp"
#include "ui/classtest/class_test_table_model.hpp"
#include "ui/classtest/class_test_window.hpp"

namespace zensomat::bench {

namespace {

namespace fs = std::filesystem;

ClassTest class_of_30() {
    ClassTest test = new_class_test(TestKind::Points, {2026, 12, 16},
                                    default_test_key(TestKind::Points), {"drittel", 0.0});
    test.head.subject = "Bruchrechnen";
    test.head.class_name = "6b";
    std::mt19937 random(7);
    for (int i = 0; i < 30; ++i) {
        Pupil pupil;
        pupil.name = "Schülerin " + std::to_string(i + 1);
        pupil.result = std::to_string(random() % 51);
        pupil.entry_number = i + 1;
        test.pupils.push_back(pupil);
    }
    return test;
}

// "a" and combining marks up to MAX_TEXT_LENGTH code points, which ones depending on `variant`,
// so that no two texts are alike.
std::string longest_text(std::size_t variant) {
    std::string text = "a";
    for (std::size_t i = 1; i < MAX_TEXT_LENGTH; ++i) {
        append_utf8(text, static_cast<char32_t>(0x300 + (i + variant) % 0x30));
    }
    return text;
}

// Argument 1: every text at the longest a class test keeps.
void type_result_to_refreshed_panel(benchmark::State& state) {
    state.SetLabel(state.range(0) ? "every text at its longest, all combining marks"
                                  : "target: under 16 ms, one frame");
    const fs::path folder = fs::temp_directory_path() /
                            ("zensomat-window-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    Settings settings(path_to_utf8(folder), path_to_utf8(folder));
    // Records boxes instead of showing them: the benchmark never waits for a person.
    test::FakeDesktopServices desktop;
    ClassTest test = class_of_30();
    if (state.range(0)) {
        test.head.subject = longest_text(0);
        test.head.class_name = longest_text(1);
        test.key.name = longest_text(2);
        for (Pupil& pupil : test.pupils) {
            const auto entry = static_cast<std::size_t>(pupil.entry_number);
            pupil.name = longest_text(3 + entry);
            pupil.remark = longest_text(3 + test.pupils.size() + entry);
        }
    }
    write_class_test(folder / "arbeit.zkl", test);
    {
        ClassTestWindow window(settings, desktop, test, folder / "arbeit.zkl");
        window.show();
        QApplication::processEvents();
        auto* model = dynamic_cast<ClassTestTableModel*>(
            window.findChild<QTableView*>(QStringLiteral("class_test_table"))->model());
        const QModelIndex cell = model->index(12, model->column_of(ClassTestTableModel::Column::Result));
        bool half = false;
        for (auto _ : state) {
            half = !half;
            model->setData(cell, half ? QStringLiteral("37,5") : QStringLiteral("12"));
            QApplication::processEvents();
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

BENCHMARK(type_result_to_refreshed_panel)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace zensomat::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The key files and templates come from the home folder: a fresh one, not the teacher's.
    const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                       ("zensomat-window-bench-home-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(home);
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
