#include "overview/win_ansi.hpp"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/unicode.hpp"

namespace zensomat {

namespace {

struct HighByte {
    char32_t code_point;
    unsigned char byte;
};

// The bytes 0x80–0x9F of code page 1252, sorted by code point. The other bytes above
// 0x9F stand for U+00A0–U+00FF unchanged.
constexpr std::array<HighByte, 27> HIGH_BYTES = {{
    {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F},
    {0x017D, 0x8E}, {0x017E, 0x9E}, {0x0192, 0x83}, {0x02C6, 0x88}, {0x02DC, 0x98},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82},
    {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x2022, 0x95}, {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B}, {0x203A, 0x9B},
    {0x20AC, 0x80}, {0x2122, 0x99},
}};

constexpr char BULLET = '\x95';
constexpr char32_t BULLET_CODE_POINT = 0x2022;
constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;

std::optional<char> win_ansi_byte(char32_t cp) {
    if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(static_cast<unsigned char>(cp));
    }
    const auto found = std::lower_bound(
        HIGH_BYTES.begin(), HIGH_BYTES.end(), cp,
        [](const HighByte& entry, char32_t wanted) { return entry.code_point < wanted; });
    if (found != HIGH_BYTES.end() && found->code_point == cp) {
        return static_cast<char>(found->byte);
    }
    return std::nullopt;
}

bool is_printable_ascii(char c) { return c >= 0x20 && c < 0x7F; }

bool has_property(char32_t cp, UProperty property) {
    return u_hasBinaryProperty(static_cast<UChar32>(cp), property) != 0;
}

bool is_mark(char32_t cp) {
    const std::int8_t type = u_charType(static_cast<UChar32>(cp));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
           type == U_COMBINING_SPACING_MARK;
}

bool is_pictograph(char32_t cp) {
    return has_property(cp, UCHAR_EXTENDED_PICTOGRAPHIC) ||
           has_property(cp, UCHAR_REGIONAL_INDICATOR) ||
           u_charType(static_cast<UChar32>(cp)) == U_OTHER_SYMBOL;
}

const UNormalizer2* compatibility_decomposition() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    return U_SUCCESS(status) ? nfkd : nullptr;
}

const UNormalizer2* composition() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? nfc : nullptr;
}

// "ő" → "o", "ﬁ" → "fi", "²" stays "²": the compatibility decomposition without its
// marks, as far as code page 1252 can show it; "?" when nothing of it can be shown.
void append_fallback(std::string& out, char32_t cp) {
    static const UNormalizer2* const nfkd = compatibility_decomposition();
    std::array<UChar, 32> pieces{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        nfkd ? unorm2_getDecomposition(nfkd, static_cast<UChar32>(cp), pieces.data(),
                                       static_cast<int32_t>(pieces.size()), &status)
             : -1;
    bool shown = false;
    if (length > 0 && U_SUCCESS(status)) {
        int32_t pos = 0;
        while (pos < length) {
            UChar32 piece = 0;
            U16_NEXT(pieces.data(), pos, length, piece);
            if (const auto byte = win_ansi_byte(static_cast<char32_t>(piece))) {
                out += *byte;
                shown = true;
            }
        }
    }
    if (!shown) {
        out += '?';
    }
}

}  // namespace

bool append_win_ansi(std::string& out, std::string_view text) {
    static const UNormalizer2* const nfc = composition();
    char32_t previous = 0;        // the code point behind out.back(), for marks typed apart
    bool in_joined_emoji = false;  // a pictograph after a joiner belongs to the one before
    bool in_flag = false;          // two regional indicators make one flag
    bool as_typed = true;
    const char* const data = text.data();
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Most texts are plain ASCII, which the encoding keeps as it is.
        std::size_t end = pos;
        while (end < text.size() && is_printable_ascii(data[end])) {
            ++end;
        }
        if (end > pos) {
            out.append(data + pos, end - pos);
            previous = static_cast<unsigned char>(data[end - 1]);
            in_joined_emoji = in_flag = false;
            pos = end;
            continue;
        }
        const char32_t cp = next_code_point(text, pos);
        if (const auto byte = win_ansi_byte(cp)) {
            out += *byte;
            previous = cp;
            in_joined_emoji = in_flag = false;
        } else if (cp == ZERO_WIDTH_JOINER) {
            in_joined_emoji = true;
        } else if (has_property(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
                   has_property(cp, UCHAR_EMOJI_MODIFIER)) {
            // variation selectors, tags and skin tones only change how the symbol looks
        } else if (is_mark(cp)) {
            as_typed = false;
            // "e" followed by U+0301 is "é", which the font has
            const UChar32 composed = nfc && previous != 0
                                         ? unorm2_composePair(nfc, static_cast<UChar32>(previous),
                                                              static_cast<UChar32>(cp))
                                         : -1;
            const auto composed_byte =
                composed >= 0 ? win_ansi_byte(static_cast<char32_t>(composed)) : std::nullopt;
            if (composed_byte) {
                out.back() = *composed_byte;
                previous = static_cast<char32_t>(composed);
            }
        } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            out += is_space(cp) ? ' ' : '?';
            previous = 0;
        } else if (is_pictograph(cp)) {
            const bool regional = has_property(cp, UCHAR_REGIONAL_INDICATOR);
            if (!in_joined_emoji && !(regional && in_flag)) {
                out += BULLET;
            }
            in_flag = regional && !in_flag;
            in_joined_emoji = false;
            previous = 0;
        } else {
            append_fallback(out, cp);
            as_typed = false;
            previous = 0;
            in_joined_emoji = in_flag = false;
        }
    }
    return as_typed;
}

void append_for_unicode_font(std::string& out, std::string_view text,
                             const std::function<bool(char32_t)>& has_glyph) {
    static const UNormalizer2* const nfc = composition();
    const char32_t stand_in = has_glyph(BULLET_CODE_POINT) ? BULLET_CODE_POINT : U'?';
    char32_t letter = 0;         // the character just written, for a mark the font lacks
    std::size_t letter_at = 0;   // where its bytes begin in out
    bool in_joined_emoji = false;
    bool in_flag = false;
    const auto put = [&](char32_t cp, bool takes_marks) {
        letter = takes_marks ? cp : 0;
        letter_at = out.size();
        append_utf8(out, cp);
        in_joined_emoji = in_flag = false;
    };
    const auto put_if_shown = [&](char32_t cp) {
        const bool shown = has_glyph(cp);
        put(shown ? cp : stand_in, shown);
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = next_code_point(text, pos);
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            put(is_space(cp) ? U' ' : U'?', false);
        } else if (win_ansi_byte(cp)) {
            put_if_shown(cp);
        } else if (cp == ZERO_WIDTH_JOINER) {
            in_joined_emoji = true;
        } else if (has_property(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
                   has_property(cp, UCHAR_EMOJI_MODIFIER)) {
            // as in WinAnsi: they only change how a symbol looks
        } else if (is_mark(cp) && has_glyph(cp)) {
            // drawn over the letter before it, and read back as typed
            append_utf8(out, cp);
            letter = 0;
        } else if (is_mark(cp)) {
            const UChar32 composed = nfc && letter != 0
                                         ? unorm2_composePair(nfc, static_cast<UChar32>(letter),
                                                              static_cast<UChar32>(cp))
                                         : -1;
            if (composed >= 0 && has_glyph(static_cast<char32_t>(composed))) {
                out.resize(letter_at);
                put(static_cast<char32_t>(composed), true);
            }
        } else if (is_pictograph(cp)) {
            const bool regional = has_property(cp, UCHAR_REGIONAL_INDICATOR);
            if (!in_joined_emoji && !(regional && in_flag)) {
                append_utf8(out, stand_in);
            }
            in_flag = regional && !in_flag;
            in_joined_emoji = false;
            letter = 0;
        } else {
            put_if_shown(cp);
        }
    }
}

}  // namespace zensomat
