#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "classtest/class_test.hpp"

namespace zensomat {

// The edits of the table of pupils that the class test window offers, each on a copy that
// becomes one undo step. Rows count from 0 in table order.

// New pupils with these names at the end of the table, in this order.
void add_pupils(ClassTest& test, const std::vector<std::string>& names);

// Pasted lines (see parse_pasted_pupils) inserted as new pupils before `row`, or at the end
// for a row past the last pupil. Returns how many came in. Throws Error for a name too long,
// and then leaves the test as it was.
std::size_t paste_pupils(ClassTest& test, std::size_t row, std::string_view text);

// A pasted column of results (see parse_pasted_results) filled in from the pupil in `row`
// downwards, as far as there are pupils. Throws Error for a result too long, and then leaves
// the test as it was.
void paste_results(ClassTest& test, std::size_t row, std::string_view text);

// Removes the pupils in these rows; rows past the last pupil are left alone.
void remove_pupils(ClassTest& test, const std::set<std::size_t>& rows);

// Swaps the pupil in `row` with the one `by` rows further down (up for a negative `by`);
// false, and nothing changes, when either row holds no pupil.
bool move_pupil(ClassTest& test, std::size_t row, int by);

}  // namespace zensomat
