#pragma once

#include <array>
#include <string_view>

namespace zensomat {

// How many grades fall on each base grade 1–6: the grade distribution of a view, of the
// dictation log and of the overview's statistics. Where they count differently, each uses
// the rule named after it.
class GradeDistribution {
public:
    // A grade as the program itself gives it, and as the dictation log holds it: its base
    // grade (the leading digit, otherwise 6) is counted; a digit outside 1–6 counts toward
    // the total only.
    void add_grade(std::string_view grade);
    // The overview's rule: the grade without surrounding white space counts only when it
    // begins with an ASCII digit from 1 to 6; anything else is not counted at all, so that
    // a stray "-" or "x" in a log does not pull the average down.
    void add_grade_strict(std::string_view grade);

    // The number of grades on `base_grade` (1…6); 0 for any other number.
    int count(int base_grade) const;
    // Every grade counted, those outside 1–6 included.
    int total() const { return total_; }
    // The mean of the counted base grades 1–6; 0 when there are none.
    double average() const;

    void clear();

    bool operator==(const GradeDistribution&) const = default;

private:
    void add_base_grade(int base_grade);

    std::array<int, 6> counts_{};
    int total_ = 0;
};

}  // namespace zensomat
