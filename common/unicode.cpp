#include "common/unicode.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <vector>

namespace zensomat {

namespace {
unsigned char byte_at(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}
}  // namespace

bool is_valid_utf8(std::string_view text) {
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        const unsigned char lead = byte_at(text, pos);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;  // surrogates
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false;
        }
        if (pos + length > size) {
            return false;
        }
        const unsigned char second = byte_at(text, pos + 1);
        if (second < low || second > high) {
            return false;
        }
        for (std::size_t i = 2; i < length; ++i) {
            const unsigned char next = byte_at(text, pos + i);
            if (next < 0x80 || next > 0xBF) {
                return false;
            }
        }
        pos += length;
    }
    return true;
}

char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const unsigned char lead = byte_at(text, pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t value = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length && pos + i < text.size(); ++i) {
        value = (value << 6) | (byte_at(text, pos + i) & 0x3F);
    }
    // A sequence cut off at the end never moves the position past the text.
    pos = std::min(pos + length, text.size());
    return value;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_space(char32_t cp) {
    if (cp <= 0x20) {
        return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1F);
    }
    switch (cp) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::string_view strip_spaces(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_space(next_code_point(text, next))) {
            break;
        }
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (byte_at(text, start) & 0xC0) == 0x80) {
            --start;
        }
        std::size_t probe = start;
        if (!is_space(next_code_point(text, probe))) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string to_lower(std::string_view text) {
    bool ascii = true;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        std::string lowered(text);
        for (char& c : lowered) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return lowered;
    }

    UErrorCode status = U_ZERO_ERROR;
    int32_t utf16_length = 0;
    u_strFromUTF8Lenient(nullptr, 0, &utf16_length, text.data(),
                         static_cast<int32_t>(text.size()), &status);
    status = U_ZERO_ERROR;
    std::vector<UChar> utf16(static_cast<std::size_t>(utf16_length) + 1);
    u_strFromUTF8Lenient(utf16.data(), static_cast<int32_t>(utf16.size()), &utf16_length,
                         text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }

    // Full lower-casing can lengthen the text (İ becomes i + U+0307).
    std::vector<UChar> lowered(static_cast<std::size_t>(utf16_length) * 3 + 1);
    status = U_ZERO_ERROR;
    const int32_t lowered_length =
        u_strToLower(lowered.data(), static_cast<int32_t>(lowered.size()), utf16.data(),
                     utf16_length, "", &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }

    std::string result(static_cast<std::size_t>(lowered_length) * 3, '\0');
    int32_t result_length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(result.data(), static_cast<int32_t>(result.size()), &result_length,
                lowered.data(), lowered_length, &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    result.resize(static_cast<std::size_t>(result_length));
    return result;
}

std::size_t count_code_points(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::string_view first_code_points(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    while (pos < text.size() && count > 0) {
        next_code_point(text, pos);
        --count;
    }
    return text.substr(0, std::min(pos, text.size()));
}

namespace {

constexpr std::string_view ELLIPSIS = "…";

bool begins_code_point(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// By the bytes that begin a code point, so that broken UTF-8 (a path on Linux may hold
// any bytes) is cut the same way as it is counted.
std::string_view head_of(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    while (end < text.size()) {
        if (begins_code_point(text[end]) && count-- == 0) {
            break;
        }
        ++end;
    }
    return text.substr(0, end);
}

}  // namespace

std::string_view last_code_points(std::string_view text, std::size_t count) {
    std::size_t start = text.size();
    while (start > 0 && count > 0) {
        --start;
        if (begins_code_point(text[start])) {
            --count;
        }
    }
    return text.substr(start);
}

std::string_view shorten_end(std::string_view text, std::size_t most, std::string& buffer) {
    // Bytes are never fewer than code points: most texts need no counting.
    if (text.size() <= most || count_code_points(text) <= most) {
        return text;
    }
    buffer.assign(head_of(text, most - 1));
    buffer += ELLIPSIS;
    return buffer;
}

std::string shorten_middle(std::string_view text, std::size_t most) {
    if (text.size() <= most || count_code_points(text) <= most) {
        return std::string(text);
    }
    const std::size_t kept = most - 1;
    std::string result(head_of(text, kept - kept / 2));
    result += ELLIPSIS;
    result += last_code_points(text, kept / 2);
    return result;
}

}  // namespace zensomat
