#pragma once

#include <memory>

namespace fendrel {

class LoanViewModel;
struct LoanParameters;
struct RegionalSettings;

// Makes the window's view models and keeps the storage of those it no longer shows. The
// window keeps its model while the next one is built, so two models take turns: once both
// exist, a recalculation writes its rows and texts into memory it already has and makes no
// system call and takes no page fault, where a model made afresh would take a few hundred
// kilobytes from the system and give them back each time.
// A model may outlive its pool; it is then freed like any other.
class LoanViewModelPool {
public:
    LoanViewModelPool();
    ~LoanViewModelPool();
    LoanViewModelPool(const LoanViewModelPool&) = delete;
    LoanViewModelPool& operator=(const LoanViewModelPool&) = delete;

    // A model of these inputs, made in the storage of a model no longer held when there is one.
    std::shared_ptr<const LoanViewModel> Make(const LoanParameters& parameters,
                                              const RegionalSettings& settings);

private:
    struct Spares;
    struct GiveBack;
    std::shared_ptr<Spares> spares_;
};

} // namespace fendrel
