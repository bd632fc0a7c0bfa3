#include <gtest/gtest.h>

#include <string_view>

#include "update/web_address.hpp"

namespace zensomat {
namespace {

TEST(WebAddress, check_acceptsOnlyHttpAndHttpsWithAHost) {
    const std::pair<std::string_view, bool> cases[] = {
        {"https://example.org/download", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/Zensomat.exe", true},
        {"hTtP://example.org:8080/pfad?v=1.7.0#unten", true},
        {"https://example.org?v=1", true},
        {"https://example.org:/", true},
        {"https://nutzer:kennwort@example.org/", true},
        {"https://[2001:db8::1]:443/", true},
        {"https://192.0.2.1/", true},
        {"", false},
        {"example.org/download", false},
        {"//example.org/download", false},
        {"file:///etc/passwd", false},
        {"file://server/freigabe/setup.exe", false},
        {"javascript:alert(1)", false},
        {"mailto:feedback@example.org", false},
        {"ftp://example.org/setup.exe", false},
        {"zensomat://update", false},
        {"httpx://example.org", false},
        {"https:example.org", false},
        {"https:/example.org", false},
        {"https//example.org", false},
        {"https://", false},
        {"https:///pfad", false},
        {"https://?v=1", false},
        {"https://:443/", false},
        {"https://nutzer@/pfad", false},
        {"https://[]/", false},
        {"https://[2001:db8::1/", false},
        {"https://example.org:http/", false},
        {" https://example.org", false},
        {"https://example.org/ setup.exe", false},
        {"https://example.org\n", false},
        {"https://exam\tple.org", false},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(is_web_address(url), expected) << url;
    }
}

}  // namespace
}  // namespace zensomat
