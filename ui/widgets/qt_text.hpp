#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zensomat {

// Texts are UTF-8 std::string everywhere below the widgets; these are the two crossings.
inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace zensomat
