#include "update/web_address.hpp"

#include <algorithm>

namespace zensomat {

namespace {

bool equals_ignoring_case(std::string_view text, std::string_view lower) {
    return std::ranges::equal(text, lower, [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

bool is_port(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// "host", "host:port", "[v6]" or "[v6]:port"; the port may be empty as the URL
// grammar allows.
bool has_host(std::string_view host_and_port) {
    if (host_and_port.starts_with('[')) {
        const std::size_t close = host_and_port.find(']');
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        const std::string_view rest = host_and_port.substr(close + 1);
        return rest.empty() || (rest.front() == ':' && is_port(rest.substr(1)));
    }
    const std::size_t colon = host_and_port.find(':');
    return colon != 0 && !host_and_port.empty() &&
           (colon == std::string_view::npos || is_port(host_and_port.substr(colon + 1)));
}

}  // namespace

bool is_web_address(std::string_view url) {
    // Blanks and control characters never belong in an address; a browser would guess.
    if (std::ranges::any_of(url, [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7F;
        })) {
        return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = url.substr(0, colon);
    std::string_view rest = url.substr(colon + 1);
    if (!(equals_ignoring_case(scheme, "http") || equals_ignoring_case(scheme, "https")) ||
        !rest.starts_with("//")) {
        return false;
    }
    rest.remove_prefix(2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    return has_host(at == std::string_view::npos ? authority : authority.substr(at + 1));
}

}  // namespace zensomat
