#pragma once
// Runs a shell command as the tests' child, for what the executable does as a whole.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace AppTesting {

struct Output {
    int status = -1;
    std::string text;  // stdout and stderr
};

inline Output RunShell(const std::string& command) {
    Output out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, read);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) out.status = WEXITSTATUS(status);
    return out;
}

}  // namespace AppTesting
