#include "GridTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace fendrel::test {

std::shared_ptr<const LoanViewModel> ViewModelOf(const Loan& loan)
{
    LoanParameters parameters;
    parameters.amount = loan.amount;
    parameters.annualRatePercent = loan.ratePercent;
    parameters.termYears = loan.termYears;
    parameters.startDate = kStart;
    parameters.taxRatePercent = loan.taxPercent;
    parameters.pmiRatePercent = loan.pmiPercent;
    return std::make_shared<const LoanViewModel>(parameters, loan.settings);
}

namespace {

// Widgets need one application object for the whole run, gone before static destruction.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "fendrel-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest owns and deletes registered environments.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

} // namespace fendrel::test
