#include "grading/grade_notation.hpp"

namespace zensomat {

int grundnote(std::string_view note) {
    if (!note.empty() && note.front() >= '0' && note.front() <= '9') {
        return note.front() - '0';
    }
    return 6;
}

std::string_view beschreibung_der_grundnote(int grundnote) {
    switch (grundnote) {
        case 1: return "sehr gut";
        case 2: return "gut";
        case 3: return "befriedigend";
        case 4: return "ausreichend";
        case 5: return "mangelhaft";
        case 6: return "ungenügend";
        default: return "";
    }
}

std::string notenbeschreibung(std::string_view note) {
    std::string text(beschreibung_der_grundnote(grundnote(note)));
    text += " (";
    text += note;
    text += ')';
    return text;
}

}  // namespace zensomat
