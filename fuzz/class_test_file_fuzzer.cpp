// The class test reader over any bytes: it refuses with Error or gives a test; whatever it
// gives, written as a file and read again, is the same test, and that file's text is its
// own writing. The evaluation of an accepted test, which the window runs at once after
// opening it, grades every pupil without failing.

#include <optional>
#include <string>

#include "classtest/class_test_file.hpp"
#include "classtest/evaluation.hpp"
#include "common/errors.hpp"
#include "fuzz/fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    std::optional<ClassTest> test;
    try {
        test = parse_class_test(as_text(data, size));
    } catch (const Error&) {
        return 0;
    }
    std::string text;
    try {
        text = class_test_text(*test);
    } catch (const Error&) {
        fail("an accepted test can be written");
    }
    ClassTest again;
    try {
        again = parse_class_test(text);
    } catch (const Error&) {
        fail("a written test parses");
    }
    require(again == *test, "a written test reads back unchanged");
    require(class_test_text(again) == text, "a written test is written the same way again");

    const ClassEvaluation evaluation = evaluate(*test);
    require(evaluation.pupils.size() == test->pupils.size(), "every pupil is evaluated");
    require(evaluation.graded + evaluation.absent + evaluation.not_entered + evaluation.invalid ==
                static_cast<int>(test->pupils.size()),
            "every pupil is counted once");
    require(evaluation.distribution.total() == evaluation.graded,
            "the distribution holds the graded papers");
    return 0;
}
