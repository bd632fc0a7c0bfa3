#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/atomic_file.hpp"
#include "overview/pdf_canvas.hpp"

namespace zensomat::support {

// Keeps every drawing call in order, so that tests can check exact coordinates and a
// benchmark can replay the same drawing elsewhere.
class RecordingCanvas : public PdfCanvas {
public:
    enum class Kind { Font, TextLeft, TextRight, LineWidth, StrokeColor, Line, NewPage };

    struct Op {
        Kind kind;
        std::string text;  // the font's name for Font
        double x1 = 0;     // the size for Font, the width for LineWidth
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        RgbColor color{};
    };

    // A text with the state that was set for it on its own page.
    struct Text {
        int page;
        std::string font;  // empty when no font was set on this page
        double size;
        double x;
        double y;
        bool right_aligned;
        std::string text;
    };

    struct Rule {
        int page;
        double width;  // PDF's initial width 1 unless set on this page
        RgbColor color;
        double x1;
        double y1;
        double x2;
        double y2;
    };

    RecordingCanvas(double width, double height) : page_width(width), page_height(height) {}

    void set_font(std::string_view name, double size) override {
        add(Kind::Font, std::string(name), size);
    }
    void text_left(double x, double y, std::string_view text) override {
        add(Kind::TextLeft, std::string(text), x, y);
    }
    void text_right(double x, double y, std::string_view text) override {
        add(Kind::TextRight, std::string(text), x, y);
    }
    void set_line_width(double width) override { add(Kind::LineWidth, {}, width); }
    void set_stroke_color(const RgbColor& color) override {
        add(Kind::StrokeColor, {}, 0, 0, 0, 0, color);
    }
    void line(double x1, double y1, double x2, double y2) override {
        add(Kind::Line, {}, x1, y1, x2, y2);
    }
    void new_page() override { add(Kind::NewPage); }
    // Through the program's own checked writes, so a test can make them fail.
    void save(AtomicFile& file) override {
        ++saves;
        file.write("recorded report with " + std::to_string(page_count()) + " pages");
    }

    int page_count() const {
        int pages = 1;
        for (const Op& op : ops) {
            pages += op.kind == Kind::NewPage ? 1 : 0;
        }
        return pages;
    }

    std::vector<Text> texts() const {
        std::vector<Text> result;
        walk([&](const Op& op, const State& state) {
            if (op.kind == Kind::TextLeft || op.kind == Kind::TextRight) {
                result.push_back({state.page, state.font, state.size, op.x1, op.y1,
                                  op.kind == Kind::TextRight, op.text});
            }
        });
        return result;
    }

    std::vector<Rule> rules() const {
        std::vector<Rule> result;
        walk([&](const Op& op, const State& state) {
            if (op.kind == Kind::Line) {
                result.push_back(
                    {state.page, state.width, state.color, op.x1, op.y1, op.x2, op.y2});
            }
        });
        return result;
    }

    double page_width;
    double page_height;
    std::vector<Op> ops;
    int saves = 0;

private:
    struct State {
        int page = 1;
        std::string font;
        double size = 0;
        double width = 1;
        RgbColor color{};
    };

    void add(Kind kind, std::string text = {}, double x1 = 0, double y1 = 0, double x2 = 0,
             double y2 = 0, RgbColor color = {}) {
        ops.push_back({kind, std::move(text), x1, y1, x2, y2, color});
    }

    template <typename Visit>
    void walk(Visit visit) const {
        State state;
        for (const Op& op : ops) {
            switch (op.kind) {
                case Kind::Font:
                    state.font = op.text;
                    state.size = op.x1;
                    break;
                case Kind::LineWidth:
                    state.width = op.x1;
                    break;
                case Kind::StrokeColor:
                    state.color = op.color;
                    break;
                case Kind::NewPage: {
                    const int page = state.page + 1;
                    state = State{};
                    state.page = page;
                    break;
                }
                default:
                    break;
            }
            visit(op, state);
        }
    }
};

}  // namespace zensomat::support
