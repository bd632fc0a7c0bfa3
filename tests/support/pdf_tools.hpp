#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zensomat::test {

// What a command-line tool of poppler-utils printed.
struct ToolRun {
    bool finished = false;  // the tool ran and ended with status 0
    std::string output;
    std::string complaints;
};

// Runs `tool` (a path of this machine, such as "/usr/bin/pdftotext") with `options`,
// the file `pdf`, then `trailing`. Under Wine the tool is the Linux one beside it, which
// a Windows test program can start but not wait for: it then waits for a mark the tool's
// shell leaves behind.
ToolRun run_pdf_tool(const std::string& tool, const std::vector<std::string>& options,
                     const std::filesystem::path& pdf, const std::vector<std::string>& trailing = {});

// Whether run_pdf_tool can reach `tool` here: never on a Windows without Wine.
bool pdf_tool_reachable(const std::string& tool);

}  // namespace zensomat::test
