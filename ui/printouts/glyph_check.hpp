#pragma once

#include <QFont>

#include <string_view>
#include <unordered_map>
#include <utility>

namespace zensomat {

// Which texts come out whole on the printouts. Qt draws a character in the printout's font
// or, when that lacks it, in the first of the system's fonts that has it. A character that
// no font has comes out as nothing or as an empty box; one that only a colour emoji font has
// is a bitmap without outlines there, and a PDF or a printer's page, which take outlines,
// lose it without a trace. Answers are kept per character, for a class full of names.
class GlyphCheck {
public:
    explicit GlyphCheck(QFont font) : font_(std::move(font)) {}

    // Whether every character of `text` that has a shape comes out drawn.
    bool draws(std::string_view text);

private:
    bool draws(char32_t code_point);

    QFont font_;
    std::unordered_map<char32_t, bool> known_;
};

}  // namespace zensomat
