#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace fendrel::test {

// One application object for the whole test run: widgets need it, and it must be gone before
// static destruction. `before` runs before it is created (environment variables, default
// locale), `after` right after (e.g. the exception display).
template <typename App = QApplication>
class QtTestApplication : public ::testing::Environment {
public:
    explicit QtTestApplication(std::function<void()> before = {}, std::function<void(App&)> after = {})
        : before_(std::move(before))
        , after_(std::move(after))
    { }

    void SetUp() override
    {
        if (before_)
            before_();
        app_ = std::make_unique<App>(argc_, argv_);
        if (after_)
            after_(*app_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::function<void()> before_;
    std::function<void(App&)> after_;
    int argc_ = 1;
    char name_[16] = "fendrel-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<App> app_;
};

// Registers the application for the run; call once per test program, at namespace scope.
// GoogleTest owns and deletes the environment.
template <typename App = QApplication>
::testing::Environment* UseQtTestApplication(std::function<void()> before = {},
                                             std::function<void(App&)> after = {})
{
    return ::testing::AddGlobalTestEnvironment(
        new QtTestApplication<App>(std::move(before), std::move(after)));
}

} // namespace fendrel::test
