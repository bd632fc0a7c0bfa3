#pragma once

#include <string>
#include <string_view>

namespace zensomat {

// Appends UTF-8 `text` in WinAnsi (code page 1252), the encoding in which the standard
// PDF fonts know umlauts, "ß", "–", "…", "€" and "•". Characters those fonts cannot show
// become something visible rather than garbage: pictographs and emoji "•" (one per
// symbol, joiners, variation selectors and skin tones dropped), other letters their
// base letter without accents ("ő" → "o", "ﬁ" → "fi"), white-space controls a blank,
// and whatever is left "?".
void append_win_ansi(std::string& out, std::string_view text);

}  // namespace zensomat
