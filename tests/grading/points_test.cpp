#include <gtest/gtest.h>

#include <limits>

#include "common/errors.hpp"
#include "grading/points.hpp"

namespace zensomat {
namespace {

struct PointsCase {
    double max;
    double punkte;
    const char* note;
};

TEST(Points, gradesTheWorkedExamples) {
    const PointsCase cases[] = {
        {50, 50, "1"},       {50, 49.25, "1"},    {50, 49.2, "1-"},   {50, 49, "1-"},
        {50, 48.5, "2+"},    {50, 46.75, "2+"},   {50, 46.5, "2"},    {50, 42.25, "2"},
        {50, 42, "2-"},      {50, 40, "2-"},      {50, 39.5, "3+"},   {50, 38.125, "3+"},
        {50, 38, "3"},       {50, 34.375, "3"},   {50, 34, "3-"},     {50, 32.5, "3-"},
        {50, 32, "4+"},      {50, 30.375, "4+"},  {50, 30.25, "4"},   {50, 26.125, "4"},
        {50, 26, "4-"},      {50, 24, "4-"},      {50, 23.5, "5+"},   {50, 20.625, "5+"},
        {50, 20.5, "5"},     {50, 13.875, "5"},   {50, 13.5, "5-"},   {50, 10.5, "5-"},
        {50, 10, "6"},       {50, 0, "6"},        {50, 60, "1"},      {50, -5, "6"},
        {20, 19.7, "1"},     {20, 19.6, "1-"},    {20, 17, "2"},
        {-50, 20, "6"},      {-50, -20, "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Zensomat(c.max, DEFAULT_SCHLUESSEL()).berechne(c.punkte), c.note)
            << c.punkte << " of " << c.max;
    }
}

TEST(Points, maximumOfZeroIsADivisionByZero) {
    for (const double max : {0.0, -0.0}) {
        try {
            Zensomat(max, DEFAULT_SCHLUESSEL()).berechne(0);
            FAIL() << "no failure";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("Division durch null"), std::string::npos);
        }
    }
}

TEST(Points, valuesThatAreNoFiniteNumbersFail) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(Zensomat(50, DEFAULT_SCHLUESSEL()).berechne(nan), Error);
    EXPECT_THROW(Zensomat(50, DEFAULT_SCHLUESSEL()).berechne(inf), Error);
    EXPECT_THROW(Zensomat(inf, DEFAULT_SCHLUESSEL()).berechne(10), Error);
    EXPECT_THROW(Zensomat(nan, DEFAULT_SCHLUESSEL()).berechne(10), Error);
}

TEST(Points, unusualKeysFollowTheBandRule) {
    Schluessel full = DEFAULT_SCHLUESSEL();
    full[1] = 100.0;  // grade 1 has a band of width 0
    EXPECT_EQ(Zensomat(50, full).berechne(50), "1-");

    Schluessel above = DEFAULT_SCHLUESSEL();
    above[1] = 120.0;  // neither 1 nor 1-; grade 2 reaches up to 120
    EXPECT_EQ(Zensomat(50, above).berechne(50), "2");
    EXPECT_EQ(Zensomat(50, above).berechne(60), "2");

    Schluessel no_six = DEFAULT_SCHLUESSEL();
    no_six[5] = -10.0;
    EXPECT_EQ(Zensomat(50, no_six).berechne(-100), "5-");
}

TEST(Points, falling) {
    EXPECT_TRUE(ist_monoton_absteigend(DEFAULT_SCHLUESSEL()));
    Schluessel equal = DEFAULT_SCHLUESSEL();
    equal[3] = 80.0;
    EXPECT_FALSE(ist_monoton_absteigend(equal));
    Schluessel missing = DEFAULT_SCHLUESSEL();
    missing.erase(6);
    EXPECT_FALSE(ist_monoton_absteigend(missing));
    Schluessel nan_value = DEFAULT_SCHLUESSEL();
    nan_value[4] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(ist_monoton_absteigend(nan_value));
    Schluessel infinite_top = DEFAULT_SCHLUESSEL();
    infinite_top[1] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(ist_monoton_absteigend(infinite_top));
    Schluessel infinite_bottom = DEFAULT_SCHLUESSEL();
    infinite_bottom[6] = -std::numeric_limits<double>::infinity();
    EXPECT_FALSE(ist_monoton_absteigend(infinite_bottom));
}

}  // namespace
}  // namespace zensomat
