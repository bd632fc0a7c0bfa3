#pragma once

#include <string>
#include <string_view>

namespace zensomat {

// Percent-encodes UTF-8 bytes: letters, digits and "-._~/" stay, every other byte
// becomes "%XX" with upper-case hex digits.
std::string percent_encode(std::string_view text);

// mailto:<recipient>?subject=…&body=… with the feedback subject and body encoded.
std::string feedback_mail_url(std::string_view recipient);

}  // namespace zensomat
