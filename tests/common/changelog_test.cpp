#include <gtest/gtest.h>

#include <string>

#include "common/changelog.hpp"
#include "common/errors.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

TEST(Changelog, lineBreaksOfAnyKind_becomeLf) {
    const auto file = test::home() / "changelog.txt";
    test::write_file(file, "Version 2\r\n- neu\rVersion 1\n- alt\r\n\r\n");
    EXPECT_EQ(read_changelog(file), "Version 2\n- neu\nVersion 1\n- alt\n\n");
}

TEST(Changelog, textThatIsNotUtf8_isRefusedWithTheFileName) {
    const auto file = test::home() / "changelog.txt";
    test::write_file(file, "Gr\xFC\xDF" "e\r\n");
    try {
        read_changelog(file);
        ADD_FAILURE() << "read";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Die Datei „" + file.string() + "“ ist nicht in UTF-8 gespeichert.");
    }
    EXPECT_THROW(read_changelog(test::home() / "fehlt.txt"), Error);
}

}  // namespace
}  // namespace zensomat
