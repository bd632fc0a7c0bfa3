#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zensomat {

class DesktopServices;

// The file that a save dialog's answer stands for: the name as chosen when it ends in
// `extension` (in any case), else that name with `extension` added.
std::filesystem::path with_extension(const std::filesystem::path& chosen,
                                     std::string_view extension);

// The dialog asked before replacing the file named as typed only. When the extension was
// added to that name, an existing file of the new name is asked about here. True when
// `target` may be written.
bool may_write_target(DesktopServices& desktop, const std::string& title,
                      const std::filesystem::path& chosen, const std::filesystem::path& target);

}  // namespace zensomat
