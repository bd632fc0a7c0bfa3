#include "overview/hpdf_canvas.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <hpdf.h>

#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "common/program_folders.hpp"
#include "overview/glyph_coverage.hpp"
#include "overview/win_ansi.hpp"

namespace zensomat {

namespace {

// Where Debian's fonts-dejavu-core and fonts-noto-core put their sans-serif faces.
constexpr const char* DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu";
constexpr const char* NOTO_FOLDER = "/usr/share/fonts/truetype/noto";

// The map from a font's codes to the characters they stand for, for a font in libharu's
// UTF-8 encoding, whose codes are the characters of the Basic Multilingual Plane
// themselves. A range may vary only in its last byte and a block may hold at most 100
// ranges; surrogate codes stand for no character.
std::string identity_to_unicode_map() {
    std::vector<unsigned> high_bytes;
    for (unsigned high = 0; high <= 0xFF; ++high) {
        if (high < 0xD8 || high > 0xDF) {
            high_bytes.push_back(high);
        }
    }
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (std::size_t first = 0; first < high_bytes.size(); first += 100) {
        const std::size_t count = std::min<std::size_t>(100, high_bytes.size() - first);
        map += std::to_string(count) + " beginbfrange\n";
        for (std::size_t i = first; i < first + count; ++i) {
            char line[32];
            std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", high_bytes[i],
                          high_bytes[i], high_bytes[i]);
            map += line;
        }
        map += "endbfrange\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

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
    explicit HpdfCanvas(UnicodeFontFiles unicode_font_files)
        : document_(HPDF_NewEx(remember_error, nullptr, nullptr, POOL_BLOCK_SIZE, &error_),
                    HPDF_Free),
          unicode_font_files_(std::move(unicode_font_files)) {}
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
        const HPDF_Font handle = font(name);
        font_size_ = static_cast<HPDF_REAL>(size);
        check(HPDF_Page_SetFontAndSize(page_, handle, font_size_));
        standard_font_ = page_font_ = handle;
        face_ = name == HELVETICA        ? Face::Regular
                : name == HELVETICA_BOLD ? Face::Bold
                                         : Face::None;
    }

    void text_left(double x, double y, std::string_view text) override {
        show(static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), encode(text));
    }

    // The width comes from the font that encode chose, so a text in the Unicode font
    // ends where a text in Helvetica would.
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

    // For a libharu failure that must not end the report, such as a font file that it
    // cannot read.
    void forget_error() {
        HPDF_ResetError(doc());
        error_ = {};
    }

    void add_page() {
        page_ = HPDF_AddPage(doc());
        standard_font_ = page_font_ = nullptr;
        face_ = Face::None;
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

    // Encodes the text for the font that shows it and makes that font the page's own:
    // the standard font whenever WinAnsi keeps every letter, else the Unicode font of
    // the same weight. The text stays valid until the next call of encode.
    const char* encode(std::string_view text) {
        encoded_.clear();
        const UnicodeFont* unicode = append_win_ansi(encoded_, text) ? nullptr : unicode_font();
        if (unicode) {
            encoded_.clear();
            append_for_unicode_font(encoded_, text,
                                    [unicode](char32_t cp) { return unicode->coverage.has(cp); });
        }
        use_font(unicode ? unicode->font : standard_font_);
        return encoded_.c_str();
    }

    void use_font(HPDF_Font handle) {
        if (handle != page_font_) {
            check(HPDF_Page_SetFontAndSize(page_, handle, font_size_));
            page_font_ = handle;
        }
    }

    struct UnicodeFont {
        HPDF_Font font = nullptr;
        GlyphCoverage coverage;
    };

    // Loaded when the first text needs it, so that a report without such texts carries
    // no font and pays nothing for it.
    const UnicodeFont* unicode_font() {
        if (face_ == Face::None) {
            return nullptr;
        }
        const bool bold = face_ == Face::Bold;
        UnicodeFace& face = unicode_faces_[bold ? 1 : 0];
        if (!face.tried) {
            face.tried = true;
            face.font = load_unicode_font(bold ? unicode_font_files_.bold
                                               : unicode_font_files_.regular);
        }
        return face.font ? &*face.font : nullptr;
    }

    std::optional<UnicodeFont> load_unicode_font(const std::vector<std::filesystem::path>& files) {
        for (const std::filesystem::path& file : files) {
            std::optional<GlyphCoverage> coverage = GlyphCoverage::of_font_file(file);
            if (!coverage) {
                continue;
            }
            if (!utf_encodings_) {
                check(HPDF_UseUTFEncodings(doc()));
                utf_encodings_ = true;
            }
            // Embedded, libharu writes only the outlines of the glyphs drawn.
            const char* name = HPDF_LoadTTFontFromFile(doc(), file.string().c_str(), HPDF_TRUE);
            const HPDF_Font handle = name ? HPDF_GetFont(doc(), name, "UTF-8") : nullptr;
            if (!handle || error_.code != HPDF_OK) {
                forget_error();
                continue;
            }
            repair_to_unicode_map(handle);
            return UnicodeFont{handle, *coverage};
        }
        return std::nullopt;
    }

    // libharu 2.3 gives a font in UTF-8 its encoding's CID map as the map back to the
    // characters, which PDF readers rightly reject; poppler then guesses from the
    // embedded font, others may not, and a name could not be searched or copied there.
    // The right map is the identity. libharu has no call that reaches a font's map, so the
    // stream is found through the records its headers declare.
    void repair_to_unicode_map(HPDF_Font handle) {
        auto* map =
            static_cast<HPDF_Dict>(HPDF_Dict_GetItem(handle, "ToUnicode", HPDF_OCLASS_DICT));
        const HPDF_Stream stream =
            map ? field_of<HPDF_Stream>(map, offsetof(_HPDF_Dict_Rec, stream)) : nullptr;
        if (!stream ||
            field_of<HPDF_StreamType>(stream, offsetof(_HPDF_Stream_Rec, type)) !=
                HPDF_STREAM_MEMORY) {
            forget_error();
            return;
        }
        HPDF_MemStream_FreeData(stream);
        check(HPDF_Stream_WriteStr(stream, identity_to_unicode_map().c_str()));
    }

    // libharu's memory pool aligns its blocks to an int only, so the fields of its
    // records are copied out byte by byte instead of being read in place.
    template <typename Field, typename Record>
    static Field field_of(const Record* record, std::size_t offset) {
        Field value;
        std::memcpy(&value, reinterpret_cast<const char*>(record) + offset, sizeof value);
        return value;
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

    // The weight of the standard font set last, which picks the Unicode font.
    enum class Face { None, Regular, Bold };
    struct UnicodeFace {
        bool tried = false;
        std::optional<UnicodeFont> font;
    };
    UnicodeFontFiles unicode_font_files_;
    std::array<UnicodeFace, 2> unicode_faces_;
    bool utf_encodings_ = false;
    Face face_ = Face::None;
    HPDF_REAL font_size_ = 0;
    HPDF_Font standard_font_ = nullptr;  // set by set_font on this page
    HPDF_Font page_font_ = nullptr;      // the one the page draws with now
};

}  // namespace

UnicodeFontFiles installed_unicode_fonts() {
    const std::filesystem::path dejavu = DEJAVU_FOLDER;
    const std::filesystem::path noto = NOTO_FOLDER;
    UnicodeFontFiles files{{dejavu / "DejaVuSans.ttf", noto / "NotoSans-Regular.ttf"},
                           {dejavu / "DejaVuSans-Bold.ttf", noto / "NotoSans-Bold.ttf"}};
    // The fonts that the program brings along (on Windows) come before the system's.
    const std::filesystem::path own = bundled_fonts_dir();
    std::error_code ignored;
    if (std::filesystem::is_directory(own, ignored)) {
        files.regular.insert(files.regular.begin(),
                             {own / "DejaVuSans.ttf", own / "NotoSans-Regular.ttf"});
        files.bold.insert(files.bold.begin(), {own / "DejaVuSans-Bold.ttf", own / "NotoSans-Bold.ttf"});
    }
    return files;
}

std::unique_ptr<PdfCanvas> make_hpdf_canvas(double width, double height,
                                            UnicodeFontFiles unicode_fonts) {
    auto canvas = std::make_unique<HpdfCanvas>(std::move(unicode_fonts));
    if (!canvas->has_document()) {
        return nullptr;
    }
    canvas->begin(width, height);
    return canvas;
}

std::unique_ptr<PdfCanvas> make_report_canvas(double width, double height) {
    return make_hpdf_canvas(width, height);
}

}  // namespace zensomat
