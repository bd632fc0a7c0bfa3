#pragma once

#include <string_view>

namespace zensomat {

inline constexpr std::string_view VERSION = "1.6.1";
inline constexpr std::string_view APP_NAME = "Zensomat - Kreidora";

}  // namespace zensomat
