#pragma once

#include <string>

namespace fendrel {

// The desktop services the window, the report builder and the online parts call.
// Behind an interface so that tests can answer questions and record opened targets.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens a file path or an http/https address with the desktop's associated application.
    // Returns at once; failures are not reported. showMode: 0 hidden, 1 normal, 5 shown.
    virtual void ShellOpen(const std::string& target, int showMode) = 0;
    // Modal Yes/No question with the question icon; true exactly when the user chose Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // The running executable's folder, ending in a path separator.
    virtual std::string ExecutableFolder() = 0;
};

} // namespace fendrel
