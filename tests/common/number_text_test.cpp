#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <tuple>
#include <limits>
#include <random>

#include "common/decimal_input.hpp"
#include "common/number_text.hpp"

namespace zensomat {
namespace {

struct NumberCase {
    double value;
    const char* text;
};

TEST(NumberText, writesShortestDigitsInTheRightForm) {
    const double inf = std::numeric_limits<double>::infinity();
    const NumberCase cases[] = {
        {42.0, "42.0"},
        {37.5, "37.5"},
        {0.5, "0.5"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e-05, "1e-05"},
        {1.5e-05, "1.5e-05"},
        {1e15, "1000000000000000.0"},
        {123456789012345.6, "123456789012345.6"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {1e22, "1e+22"},
        {-2.5e-7, "-2.5e-07"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << "for " << c.value;
    }
}

TEST(NumberText, readsBackAsTheSameDouble) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        const std::uint64_t pattern = bits(random);
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = number_text(value);
        ASSERT_EQ(parse_float_literal(text), value) << text;
    }
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

TEST(FixedText, roundsHalfToEvenFromTheExactValue) {
    const std::tuple<double, int, const char*> cases[] = {
        {98.0, 1, "98.0"},  {87.25, 1, "87.2"}, {87.35, 1, "87.3"},  // 87.35 lies below .35
        {6.25, 1, "6.2"},   {33.333333, 1, "33.3"}, {62.5, 0, "62"},
        {87.5, 0, "88"},    {17.0 / 8, 2, "2.12"},  {19.0 / 8, 2, "2.38"},
        {2.5, 2, "2.50"},   {7.0 / 3, 2, "2.33"},   {1e22, 0, "10000000000000000000000"},
    };
    for (const auto& [value, decimals, text] : cases) {
        EXPECT_EQ(fixed_text(value, decimals), text) << value;
    }
    EXPECT_EQ(fixed_text(std::numeric_limits<double>::infinity(), 1), "inf");
}

}  // namespace
}  // namespace zensomat
