#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zensomat {

// Appends UTF-8 `text` in WinAnsi (code page 1252), the encoding in which the standard
// PDF fonts know umlauts, "ß", "–", "…", "€" and "•". Characters those fonts cannot show
// become something visible rather than garbage: pictographs and emoji "•" (one per
// symbol, joiners, variation selectors and skin tones dropped), other letters their
// base letter without accents ("ő" → "o", "ﬁ" → "fi"), white-space controls a blank,
// and whatever is left "?". Answers false when a letter or a combining mark could not be
// kept as typed (a base letter, "?", or a mark merged into its letter), that is when a
// font with more letters would show the text more truly; stand-ins for pictographs,
// joiners and controls do not count, as every font gets those.
bool append_win_ansi(std::string& out, std::string_view text);

// Appends UTF-8 `text` for a Unicode font that has a glyph for the characters for which
// `has_glyph` answers true: letters and marks as typed, with the stand-ins of
// append_win_ansi for pictographs, emoji, joiners and controls; a character without a
// glyph becomes "•" as well (never the font's empty box), and a mark without one merges
// into its letter where the font has the composed letter, else is left out.
void append_for_unicode_font(std::string& out, std::string_view text,
                             const std::function<bool(char32_t)>& has_glyph);

}  // namespace zensomat
