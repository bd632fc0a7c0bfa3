#pragma once

#include <string_view>

namespace zensomat {

// True for an http:// or https:// address with a host (scheme in any letter case). The
// download address comes from a server, so everything else - file:, javascript:, a
// custom handler, an empty text - must never reach the browser.
bool is_web_address(std::string_view url);

}  // namespace zensomat
