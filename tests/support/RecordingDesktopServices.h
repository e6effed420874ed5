#pragma once

#include "DesktopServices.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace fendrel {

// Desktop services for GUI tests: questions are answered from a queue the test fills, and every
// question and opened target is recorded instead of showing a box or starting an application.
class RecordingDesktopServices : public DesktopServices {
public:
    struct Question {
        std::string text;
        std::string caption;
    };
    struct Opened {
        std::string target;
        int showMode;
    };

    std::deque<bool> answers;          // next answers to AskYesNo, front first
    std::vector<Question> questions;   // every question asked, in order
    std::vector<Opened> opened;        // every ShellOpen call, in order
    std::string executableFolder = "/"; // what ExecutableFolder returns; end it in '/'

    void ShellOpen(const std::string& target, int showMode) override
    {
        opened.push_back({target, showMode});
    }

    // A question nobody expected fails the test and is answered No.
    bool AskYesNo(const std::string& text, const std::string& caption) override
    {
        questions.push_back({text, caption});
        if (answers.empty()) {
            ADD_FAILURE() << "Unexpected question: " << caption << ": " << text;
            return false;
        }
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::string ExecutableFolder() override { return executableFolder; }
};

} // namespace fendrel
