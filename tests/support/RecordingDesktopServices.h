#pragma once

#include "DesktopServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fendrel::test {

// Desktop services for tests: questions are answered from a queue the test fills (or with one
// standing answer), and every question and opened target is recorded instead of showing a box
// or starting an application.
class RecordingDesktopServices : public DesktopServices {
public:
    struct Question {
        std::string text;
        std::string caption;
        DefaultAnswer defaultAnswer = DefaultAnswer::Yes;
    };
    struct SaveQuestion {
        std::string caption;
        std::string suggestedPath;
        std::string filter;
    };
    struct Opened {
        std::string target;
        int showMode = 0;
        bool operator==(const Opened&) const = default;
        friend void PrintTo(const Opened& o, std::ostream* out)
        {
            *out << o.target << " (" << o.showMode << ")";
        }
    };

    std::deque<bool> answers;                   // next answers to AskYesNo, front first
    std::optional<bool> standingAnswer;         // answers every question once the queue is empty
    std::vector<Question> questions;            // every question asked, in order
    std::deque<std::string> saveAnswers;        // next answers to AskSaveFileName; "" cancels
    std::vector<SaveQuestion> saveQuestions;    // every save dialog, in order
    std::deque<std::string> openAnswers;        // next answers to AskOpenFileName; "" cancels
    std::vector<SaveQuestion> openQuestions;    // every open dialog (folder as suggestedPath)
    std::deque<SaveChoice> saveChanges;         // next answers to AskSaveChanges
    std::vector<Question> saveChangesQuestions; // every Save/Discard/Cancel question
    std::vector<Opened> opened;                 // every ShellOpen call, in order
    std::string executableFolder = "/";         // what ExecutableFolder returns; end it in '/'
    bool failToOpen = false;                    // ShellOpenChecked reports that no application took it
    std::vector<std::string> unopenable;        // targets ShellOpenChecked reports as not opened

    void ShellOpen(const std::string& target, int showMode) override { opened.push_back({target, showMode}); }

    // Recorded like ShellOpen. A failure is reported before the call returns, where a real
    // desktop reports it later: the caller must cope with both.
    void ShellOpenChecked(const std::string& target, int showMode, std::function<void()> failed) override
    {
        ShellOpen(target, showMode);
        const bool refused =
            failToOpen || std::find(unopenable.begin(), unopenable.end(), target) != unopenable.end();
        if (refused && failed)
            failed();
    }

    // Without a queued or standing answer, a question fails the test and is answered No.
    bool AskYesNo(const std::string& text, const std::string& caption, DefaultAnswer defaultAnswer) override
    {
        questions.push_back({text, caption, defaultAnswer});
        if (answers.empty()) {
            if (standingAnswer)
                return *standingAnswer;
            ADD_FAILURE() << "Unexpected question: " << caption << ": " << text;
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Without a queued answer, a save dialog fails the test and is cancelled.
    std::string AskSaveFileName(const std::string& caption, const std::string& suggestedPath,
                                const std::string& filter) override
    {
        saveQuestions.push_back({caption, suggestedPath, filter});
        if (saveAnswers.empty()) {
            ADD_FAILURE() << "Unexpected save dialog: " << caption;
            return {};
        }
        std::string answer = std::move(saveAnswers.front());
        saveAnswers.pop_front();
        return answer;
    }

    // Without a queued answer, an open dialog fails the test and is cancelled.
    std::string AskOpenFileName(const std::string& caption, const std::string& folder,
                                const std::string& filter) override
    {
        openQuestions.push_back({caption, folder, filter});
        if (openAnswers.empty()) {
            ADD_FAILURE() << "Unexpected open dialog: " << caption;
            return {};
        }
        std::string answer = std::move(openAnswers.front());
        openAnswers.pop_front();
        return answer;
    }

    // Without a queued answer, the question fails the test and is answered Cancel.
    SaveChoice AskSaveChanges(const std::string& text, const std::string& caption) override
    {
        saveChangesQuestions.push_back({text, caption, DefaultAnswer::No});
        if (saveChanges.empty()) {
            ADD_FAILURE() << "Unexpected save-changes question: " << caption << ": " << text;
            return SaveChoice::Cancel;
        }
        const SaveChoice answer = saveChanges.front();
        saveChanges.pop_front();
        return answer;
    }

    std::string ExecutableFolder() override { return executableFolder; }
};

} // namespace fendrel::test
