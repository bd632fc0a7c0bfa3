#pragma once

#include <string>
#include <string_view>

namespace zensomat {

// What the maker's server offers; each text is empty when its line is missing.
struct UpdateData {
    std::string version;
    std::string notes;
    std::string url;

    bool operator==(const UpdateData&) const = default;
};

// Reads the body of the update file: UTF-8 with an optional byte-order mark, or
// ISO-8859-1 when the body is not valid UTF-8; "key=value" lines, the later of two equal
// keys wins, everything else is ignored. Never fails: a body without the lines simply
// offers nothing.
UpdateData parse_update_file(std::string_view body);

// Bytes from outside as valid UTF-8: unchanged when they already are, otherwise each
// byte taken as one ISO-8859-1 character.
std::string text_from_bytes(std::string_view bytes);

}  // namespace zensomat
