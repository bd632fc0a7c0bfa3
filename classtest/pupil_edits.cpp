#include "classtest/pupil_edits.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "classtest/class_list.hpp"

namespace zensomat {

void add_pupils(ClassTest& test, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Pupil pupil;
        pupil.name = name;
        pupil.entry_number = next_entry_number(test);
        test.pupils.push_back(std::move(pupil));
    }
}

std::size_t paste_pupils(ClassTest& test, std::size_t row, std::string_view text) {
    std::vector<Pupil> pasted;
    int entry = next_entry_number(test);
    for (const PastedPupil& line : parse_pasted_pupils(text)) {
        Pupil pupil;
        pupil.name = line.name;
        pupil.result = line.result.value_or(std::string());
        pupil.entry_number = entry++;
        pasted.push_back(std::move(pupil));
    }
    const auto at = test.pupils.begin() +
                    static_cast<std::ptrdiff_t>(std::min(row, test.pupils.size()));
    test.pupils.insert(at, pasted.begin(), pasted.end());
    return pasted.size();
}

void paste_results(ClassTest& test, std::size_t row, std::string_view text) {
    for (const std::string& result : parse_pasted_results(text)) {
        if (row >= test.pupils.size()) {
            break;
        }
        test.pupils[row++].result = result;
    }
}

void remove_pupils(ClassTest& test, const std::set<std::size_t>& rows) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (*row < test.pupils.size()) {
            test.pupils.erase(test.pupils.begin() + static_cast<std::ptrdiff_t>(*row));
        }
    }
}

bool move_pupil(ClassTest& test, std::size_t row, int by) {
    const auto target = static_cast<std::ptrdiff_t>(row) + by;
    if (row >= test.pupils.size() || target < 0 ||
        static_cast<std::size_t>(target) >= test.pupils.size()) {
        return false;
    }
    std::swap(test.pupils[row], test.pupils[static_cast<std::size_t>(target)]);
    return true;
}

}  // namespace zensomat
