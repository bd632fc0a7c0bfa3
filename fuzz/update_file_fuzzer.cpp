// The update-file parser over any bytes: it never fails, its texts are trimmed UTF-8,
// and the three entries written as a plain update file parse back unchanged.

#include <string>
#include <string_view>

#include "common/unicode.hpp"
#include "fuzz/fuzz_target.hpp"
#include "update/update_file.hpp"

namespace zensomat::fuzz {

namespace {

bool is_clean(std::string_view text) {
    return is_valid_utf8(text) && strip_spaces(text) == text;
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    const std::string_view body = as_text(data, size);

    const std::string text = text_from_bytes(body);
    require(is_valid_utf8(text), "bytes from outside become UTF-8");
    require(!is_valid_utf8(body) || text == body, "UTF-8 stays as it is");

    const UpdateData update = parse_update_file(body);
    require(is_clean(update.version) && is_clean(update.notes) && is_clean(update.url),
            "the update texts are trimmed UTF-8");

    const std::string rewritten = "version=" + update.version + "\nnotes=" + update.notes +
                                  "\nurl=" + update.url + "\n";
    require(parse_update_file(rewritten) == update, "the entries written again read the same");
    return 0;
}
