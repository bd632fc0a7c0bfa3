// The config.ini reader over any bytes: it never fails, keeps the settings' defaults
// in their places, holds only what the rules allow, and what it read, written out and
// read again, is the same table with either line end.

#include <string>
#include <string_view>

#include "common/unicode.hpp"
#include "fuzz/fuzz_target.hpp"
#include "storage/ini_file.hpp"

namespace zensomat::fuzz {

namespace {

bool is_clean(std::string_view text) {
    return is_valid_utf8(text) && strip_spaces(text) == text;
}

void check_entries(const IniTable& table) {
    for (const IniSection& section : table.sections) {
        require(!section.name.empty() && is_valid_utf8(section.name),
                "section names are non-empty UTF-8");
        for (const auto& [key, value] : section.entries) {
            require(!key.empty() && is_clean(key) && to_lower(key) == key,
                    "keys are non-empty, trimmed and in lower case");
            require(is_clean(value), "values are trimmed UTF-8");
        }
    }
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    // Loading merges the file into the defaults, so start from a table shaped like them.
    IniTable table;
    table.set("paths", "csv_dir", "/a");
    table.set("paths", "pdf_dir", "/b");
    read_ini(as_text(data, size), table);

    const IniSection& paths = table.sections.front();
    require(paths.name == "paths" && paths.entries.size() >= 2 &&
                paths.entries[0].first == "csv_dir" && paths.entries[1].first == "pdf_dir",
            "a replaced value keeps its section and key in place");
    check_entries(table);

    for (const std::string_view line_end : {"\n", "\r\n"}) {
        IniTable again;
        read_ini(ini_text(table, line_end), again);
        require(again == table, "the table written and read again is the same");
    }
    return 0;
}
