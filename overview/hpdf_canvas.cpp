#include "overview/hpdf_canvas.hpp"

#include <hpdf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "overview/win_ansi.hpp"

namespace zensomat {

namespace {

struct LibraryError {
    HPDF_STATUS code = HPDF_OK;
    HPDF_STATUS detail = 0;
};

// libharu calls this on every failure. It only takes note: throwing through the C
// frames of libharu is not allowed, so the canvas checks each call's status itself.
void remember_error(HPDF_STATUS code, HPDF_STATUS detail, void* user_data) {
    auto* error = static_cast<LibraryError*>(user_data);
    if (error->code == HPDF_OK) {
        error->code = code;
        error->detail = detail;
    }
}

std::string reason_of(HPDF_STATUS code) {
    switch (code) {
        case HPDF_FAILD_TO_ALLOC_MEM:
            return "Es ist nicht genug Arbeitsspeicher frei";
        case HPDF_INVALID_FONT_NAME:
        case HPDF_PAGE_FONT_NOT_FOUND:
        case HPDF_PAGE_INVALID_FONT:
        case HPDF_INVALID_FONT:
            return "Die Schrift ist der PDF-Bibliothek nicht bekannt";
        case HPDF_INVALID_ENCODING_NAME:
        case HPDF_INVALID_ENCODER:
            return "Die Zeichenkodierung ist der PDF-Bibliothek nicht bekannt";
        case HPDF_PAGE_INVALID_SIZE:
        case HPDF_PAGE_INVALID_FONT_SIZE:
        case HPDF_REAL_OUT_OF_RANGE:
        case HPDF_INVALID_PARAMETER:
            return "Ein Maß liegt außerhalb dessen, was ein PDF erlaubt";
        case HPDF_ZLIB_ERROR:
            return "Die Seiten konnten nicht komprimiert werden";
        case HPDF_STRING_OUT_OF_RANGE:
            return "Ein Text ist für das PDF zu lang";
        default:
            return "Die PDF-Bibliothek meldet einen internen Fehler";
    }
}

class HpdfCanvas final : public PdfCanvas {
    static constexpr HPDF_UINT POOL_BLOCK_SIZE = 1024 * 1024;
    static constexpr std::uint32_t SAVE_PIECE_SIZE = 1024 * 1024;

public:
    // With a memory pool libharu takes its many small pieces from large blocks, which
    // makes a report of thousands of pages noticeably quicker to draw and to free.
    HpdfCanvas()
        : document_(HPDF_NewEx(remember_error, nullptr, nullptr, POOL_BLOCK_SIZE, &error_),
                    HPDF_Free) {}
    HpdfCanvas(const HpdfCanvas&) = delete;
    HpdfCanvas& operator=(const HpdfCanvas&) = delete;

    bool has_document() const { return document_ != nullptr; }

    void begin(double width, double height) {
        width_ = static_cast<HPDF_REAL>(width);
        height_ = static_cast<HPDF_REAL>(height);
        check(HPDF_SetCompressionMode(doc(), HPDF_COMP_ALL));
        add_page();
    }

    void set_font(std::string_view name, double size) override {
        check(HPDF_Page_SetFontAndSize(page_, font(name), static_cast<HPDF_REAL>(size)));
    }

    void text_left(double x, double y, std::string_view text) override {
        show(static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), encode(text));
    }

    void text_right(double x, double y, std::string_view text) override {
        const char* encoded = encode(text);
        const HPDF_REAL width = HPDF_Page_TextWidth(page_, encoded);
        check_no_error();
        show(static_cast<HPDF_REAL>(x) - width, static_cast<HPDF_REAL>(y), encoded);
    }

    void set_line_width(double width) override {
        check(HPDF_Page_SetLineWidth(page_, static_cast<HPDF_REAL>(width)));
    }

    void set_stroke_color(const RgbColor& color) override {
        check(HPDF_Page_SetRGBStroke(page_, static_cast<HPDF_REAL>(color.red),
                                     static_cast<HPDF_REAL>(color.green),
                                     static_cast<HPDF_REAL>(color.blue)));
    }

    void line(double x1, double y1, double x2, double y2) override {
        end_text();
        check(HPDF_Page_MoveTo(page_, static_cast<HPDF_REAL>(x1), static_cast<HPDF_REAL>(y1)));
        check(HPDF_Page_LineTo(page_, static_cast<HPDF_REAL>(x2), static_cast<HPDF_REAL>(y2)));
        check(HPDF_Page_Stroke(page_));
    }

    void new_page() override {
        end_text();
        add_page();
    }

    void save(AtomicFile& file) override {
        end_text();
        check(HPDF_SaveToStream(doc()));
        // libharu's own file writer leaves the final flush and close unchecked, so a full
        // disk would go unnoticed; the document is kept in memory and handed over in large
        // pieces instead. Reading exactly what is left never runs into the stream's end,
        // which libharu would report as an error.
        std::uint32_t left = HPDF_GetStreamSize(doc());
        std::string piece(std::min<std::uint32_t>(left, SAVE_PIECE_SIZE), '\0');
        while (left > 0) {
            HPDF_UINT32 size = std::min<std::uint32_t>(left, SAVE_PIECE_SIZE);
            check(HPDF_ReadFromStream(doc(), reinterpret_cast<HPDF_BYTE*>(piece.data()), &size));
            if (size == 0) {
                throw failure(HPDF_STREAM_EOF);
            }
            file.write(std::string_view(piece.data(), size));
            left -= size;
        }
    }

private:
    HPDF_Doc doc() const { return document_.get(); }

    Error failure(HPDF_STATUS status) const {
        const HPDF_STATUS code = error_.code != HPDF_OK ? error_.code : status;
        char number[16];
        std::snprintf(number, sizeof number, "0x%04X", static_cast<unsigned>(code));
        return Error("Das PDF konnte nicht erstellt werden: " + reason_of(code) +
                     " (libharu-Fehler " + number + ").");
    }

    void check(HPDF_STATUS status) const {
        if (status != HPDF_OK) {
            throw failure(status);
        }
    }

    // For the calls whose result is not a status.
    void check_no_error() const {
        if (error_.code != HPDF_OK) {
            throw failure(error_.code);
        }
    }

    void add_page() {
        page_ = HPDF_AddPage(doc());
        check_no_error();
        check(HPDF_Page_SetWidth(page_, width_));
        check(HPDF_Page_SetHeight(page_, height_));
    }

    HPDF_Font font(std::string_view name) {
        for (const auto& [known, handle] : fonts_) {
            if (known == name) {
                return handle;
            }
        }
        const HPDF_Font handle = HPDF_GetFont(doc(), std::string(name).c_str(), "WinAnsiEncoding");
        check_no_error();
        fonts_.emplace_back(std::string(name), handle);
        return handle;
    }

    // The WinAnsi text stays valid until the next call of encode.
    const char* encode(std::string_view text) {
        encoded_.clear();
        append_win_ansi(encoded_, text);
        return encoded_.c_str();
    }

    void show(HPDF_REAL x, HPDF_REAL y, const char* text) {
        // Consecutive texts share one text object; only a line drawing ends it.
        if (!in_text_) {
            check(HPDF_Page_BeginText(page_));
            in_text_ = true;
        }
        check(HPDF_Page_TextOut(page_, x, y, text));
    }

    void end_text() {
        if (in_text_) {
            in_text_ = false;
            check(HPDF_Page_EndText(page_));
        }
    }

    LibraryError error_;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, decltype(&HPDF_Free)> document_;
    HPDF_Page page_ = nullptr;
    HPDF_REAL width_ = 0;
    HPDF_REAL height_ = 0;
    std::vector<std::pair<std::string, HPDF_Font>> fonts_;
    std::string encoded_;
    bool in_text_ = false;
};

}  // namespace

std::unique_ptr<PdfCanvas> make_hpdf_canvas(double width, double height) {
    auto canvas = std::make_unique<HpdfCanvas>();
    if (!canvas->has_document()) {
        return nullptr;
    }
    canvas->begin(width, height);
    return canvas;
}

}  // namespace zensomat
