#pragma once

#include "DesktopServices.h"

#include <string>
#include <utility>
#include <vector>

namespace fendrel {

// Answers every question with a preset answer and records questions and opened targets.
class RecordingDesktop : public DesktopServices {
public:
    struct Question {
        std::string text;
        std::string caption;
    };

    RecordingDesktop(std::string folder, bool answer) : folder_(std::move(folder)), answer_(answer) {}

    void ShellOpen(const std::string& target, int showMode) override
    {
        opened.emplace_back(target, showMode);
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override
    {
        questions.push_back({text, caption});
        return answer_;
    }
    std::string ExecutableFolder() override { return folder_; }

    std::vector<Question> questions;
    std::vector<std::pair<std::string, int>> opened;

private:
    std::string folder_;
    bool answer_;
};

} // namespace fendrel
