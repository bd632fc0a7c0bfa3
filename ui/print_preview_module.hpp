#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QPrinter;
class QWidget;

// The print preview module, which the program loads by name when the teacher first
// prints. Its one function shows the preview of A4 pages in portrait without margins
// (the printouts lay out their own), which paint draws on.
extern "C" Q_DECL_EXPORT void zensomat_print_with_preview(
    QWidget* parent, const QString& title, const std::function<void(QPrinter&)>& paint);

namespace zensomat {
inline constexpr const char* PRINT_PREVIEW_MODULE = "zensomat_print_preview";
inline constexpr const char* PRINT_PREVIEW_FUNCTION = "zensomat_print_with_preview";
using PrintWithPreview = decltype(&zensomat_print_with_preview);
}  // namespace zensomat
