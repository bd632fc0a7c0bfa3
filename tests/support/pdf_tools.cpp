#include "tests/support/pdf_tools.hpp"

#include <chrono>
#include <cstdlib>

#include "common/platform.hpp"
#include "tests/support/finished_within.hpp"
#include "tests/support/temp_home.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace zensomat::test {

namespace {

// One word for the POSIX shell, whatever it holds.
std::string shell_word(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

#ifdef _WIN32
using UnixName = char*(__cdecl*)(const wchar_t*);

// Wine's own call from a Windows path to the path of the machine Wine runs on.
UnixName wine_unix_name() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<UnixName>(
                        reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")))
                  : nullptr;
}

std::string host_path(const std::filesystem::path& path) {
    char* name = wine_unix_name()(std::filesystem::absolute(path).c_str());
    std::string result = name ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

bool run_in_host_shell(const std::string& script, const std::filesystem::path& done) {
    std::wstring command = L"\"Z:\\bin\\sh\" -c \"" +
                           path_from_utf8(script).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return appears_within(std::chrono::seconds(60), done);
}
#else
std::string host_path(const std::filesystem::path& path) { return path.string(); }
#endif

}  // namespace

bool pdf_tool_reachable(const std::string& tool) {
#ifdef _WIN32
    return !tool.empty() && wine_unix_name() != nullptr;
#else
    return !tool.empty();
#endif
}

ToolRun run_pdf_tool(const std::string& tool, const std::vector<std::string>& options,
                     const std::filesystem::path& pdf, const std::vector<std::string>& trailing) {
    static int runs = 0;
    const std::string run = "tool-" + std::to_string(++runs);
    const std::filesystem::path output = home() / (run + ".out");
    const std::filesystem::path complaints = home() / (run + ".err");
    const std::filesystem::path status = home() / (run + ".status");
    std::string script = shell_word(tool);
    for (const std::string& option : options) {
        script += " " + shell_word(option);
    }
    script += " " + shell_word(host_path(pdf));
    for (const std::string& option : trailing) {
        script += " " + shell_word(option);
    }
    script += " >" + shell_word(host_path(output)) + " 2>" + shell_word(host_path(complaints));

    ToolRun result;
#ifdef _WIN32
    // The status is written under another name first, so that it is whole once it is seen.
    const std::string partial = host_path(status) + ".partial";
    script += "; echo $? >" + shell_word(partial) + "; mv " + shell_word(partial) + " " +
              shell_word(host_path(status));
    if (!run_in_host_shell(script, status)) {
        return result;
    }
    result.finished = read_file(status) == "0\n";
#else
    result.finished = std::system(script.c_str()) == 0;
#endif
    result.output = read_file(output);
    result.complaints = read_file(complaints);
    return result;
}

}  // namespace zensomat::test
