#pragma once

// The program's JSON: one reader for every JSON file it reads, and one writer with one
// escaping rule for every JSON file it writes.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zensomat::json {

// A parsed JSON value. Numbers keep their literal, so that the program's own exact reader
// reads them and not RapidJSON's.
struct Value {
    enum class Kind { Null, False, True, Number, String, Array, Object };
    Kind kind = Kind::Null;
    std::string text;          // String: the text; Number: the literal as written
    std::vector<Value> items;  // Array: the items; Object: the members' values
    // Object: the members' names in the file's order. A repeated name stands here as often
    // as in the file: what it means is up to the file's own reader.
    std::vector<std::string> names;

    // The first member of that name, or nullptr (also when this is no object).
    const Value* member(std::string_view name) const;
};

// Parses with RapidJSON's iterative parser, every string and name checked to be UTF-8.
// Refuses a NUL byte and nesting deeper than `max_depth` arrays and objects (1: a flat
// object or array), which no file of ours has and which would only cost memory. Numbers
// must be JSON numbers: NaN and Infinity are no JSON, and neither is a literal too large
// for a double. Returns why the text is no JSON (German, for the teacher), or nothing.
std::optional<std::string> parse(std::string_view text, int max_depth, Value& root);

// Where an object holds a name a second time, at any depth, as a path such as
// "pupils[3].name" (array items by their index from 0, "[1].a" inside an array at the top):
// the first such place in the file's order, or nothing. A file of ours holds each name once,
// and a reader that takes the first of two would drop what the second holds.
std::optional<std::string> repeated_name(const Value& value);

std::optional<std::string> string_of(const Value* value);
// A number read exactly; nothing for a literal too large for a double.
std::optional<double> number_of(const Value* value);
// A number written without fraction or exponent that fits a long long.
std::optional<long long> integer_of(const Value* value);

// What a writer does with the characters outside ASCII and with DEL: \u escapes with
// lower-case hex digits (a surrogate pair above U+FFFF), or the UTF-8 as it is. Either
// way the quotation mark and the backslash are escaped, \b \f \n \r \t stand for their
// control characters and every other control character is written \u00xx.
enum class NonAscii { Escaped, Raw };

// One member or item to a line, indented by two blanks a level, the closing bracket on a
// line of its own; or everything on one line with ", " between. An empty object or array
// is "{}" or "[]" either way.
enum class Layout { Lines, OneLine };

// Writes one JSON text front to back. Inside an object each value follows its name()
// (writer.name("kind").string("points")); a container begun inside a one-line container
// is on that line too.
class Writer {
public:
    Writer(NonAscii non_ascii, std::string_view line_end);

    void begin_object(Layout layout);
    void begin_array(Layout layout);
    // Closes the innermost object or array.
    void end();

    Writer& name(std::string_view name);
    // Throws Error for text that is not UTF-8.
    void string(std::string_view text);
    // Number text ("42.0", "1e+300"); throws Error for a value that is not finite, which
    // no reader takes.
    void number(double value);
    void integer(long long value);
    void boolean(bool value);
    void null();

    std::string take() { return std::move(out_); }

private:
    struct Open {
        char closing;
        Layout layout;
        bool empty = true;
    };

    // The comma, line break and indent that go before the next member or value.
    void separate();
    void begin(char opening, char closing, Layout layout);

    NonAscii non_ascii_;
    std::string line_end_;
    std::string out_;
    std::vector<Open> open_;
    bool after_name_ = false;
};

}  // namespace zensomat::json
