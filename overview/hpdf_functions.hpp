#pragma once

#include <hpdf.h>

// The libharu functions that the report canvas calls. libharu comes in a module of its
// own that the program loads when it first writes a report: linked into the program, the
// library would be loaded and its tables relocated at every start (about 0.2 MiB kept in
// memory). The module hands over their addresses in this table.
#define ZENSOMAT_HPDF_FUNCTIONS(X)                                                            \
    X(NewEx) X(Free) X(SetCompressionMode) X(UseUTFEncodings) X(AddPage) X(GetFont)          \
    X(LoadTTFontFromFile) X(SaveToStream) X(GetStreamSize) X(ReadFromStream) X(ResetError)   \
    X(Page_SetWidth) X(Page_SetHeight) X(Page_BeginText) X(Page_EndText)                     \
    X(Page_SetFontAndSize) X(Page_TextOut) X(Page_TextWidth) X(Page_SetLineWidth)            \
    X(Page_SetRGBStroke) X(Page_MoveTo) X(Page_LineTo) X(Page_Stroke) X(Dict_GetItem)        \
    X(MemStream_FreeData) X(Stream_WriteStr)

namespace zensomat {

struct HpdfFunctions {
#define ZENSOMAT_HPDF_MEMBER(name) decltype(&HPDF_##name) name;
    ZENSOMAT_HPDF_FUNCTIONS(ZENSOMAT_HPDF_MEMBER)
#undef ZENSOMAT_HPDF_MEMBER
};

inline constexpr const char* HPDF_MODULE = "zensomat_hpdf";
inline constexpr const char* HPDF_FUNCTIONS_FUNCTION = "zensomat_hpdf_functions";

}  // namespace zensomat

// What the module exports, by the name above.
extern "C" const zensomat::HpdfFunctions* zensomat_hpdf_functions();
