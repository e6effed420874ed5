#include "LoanViewModelPool.h"

#include "LoanViewModel.h"

#include <mutex>
#include <utility>
#include <vector>

namespace fendrel {

// The models no longer held. The last holder of a model may let go of it on another thread.
struct LoanViewModelPool::Spares {
    // One spare serves the window; a second covers a model a report still holds.
    static constexpr std::size_t kKept = 2;

    std::mutex mutex;
    std::vector<std::unique_ptr<LoanViewModel>> models;

    Spares() { models.reserve(kKept); }

    std::unique_ptr<LoanViewModel> Take()
    {
        const std::lock_guard lock(mutex);
        if (models.empty())
            return nullptr;
        std::unique_ptr<LoanViewModel> model = std::move(models.back());
        models.pop_back();
        return model;
    }

    void Keep(std::unique_ptr<LoanViewModel> model)
    {
        const std::lock_guard lock(mutex);
        if (models.size() < kKept)
            models.push_back(std::move(model));
    }
};

// Hands a model that nobody holds any more back to the spares.
struct LoanViewModelPool::GiveBack {
    std::shared_ptr<Spares> spares;

    void operator()(const LoanViewModel* model) const
    {
        // The pool made the model as a modifiable object; only its holders see it constant.
        spares->Keep(std::unique_ptr<LoanViewModel>(const_cast<LoanViewModel*>(model)));
    }
};

LoanViewModelPool::LoanViewModelPool()
    : spares_(std::make_shared<Spares>())
{ }

LoanViewModelPool::~LoanViewModelPool() = default;

std::shared_ptr<const LoanViewModel> LoanViewModelPool::Make(const LoanParameters& parameters,
                                                             const RegionalSettings& settings)
{
    // A model whose computation failed is left half written, so it is freed, not kept.
    std::unique_ptr<LoanViewModel> model = spares_->Take();
    if (model)
        model->Recompute(parameters, settings);
    else
        model = std::make_unique<LoanViewModel>(parameters, settings);
    return {model.release(), GiveBack {spares_}};
}

} // namespace fendrel
