#pragma once

#include "CancelSignal.h"

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace fendrel {

// Runs network work on worker threads so that the GUI thread never waits on the network.
// A piece of work returns what the GUI thread is to do with its answer; those
// continuations run on the GUI thread in the order the work was started, whatever order
// the answers arrive in. Cancel() (and the destructor) ends every transfer at once and
// waits for the workers; continuations not yet run are dropped.
class BackgroundTasks : public QObject {
    Q_OBJECT
public:
    using Continuation = std::function<void()>;
    using Work = std::function<Continuation(const CancelSignal& cancel)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    explicit BackgroundTasks(QObject* parent = nullptr);
    ~BackgroundTasks() override;

    void Run(Work work);
    void Cancel();
    const CancelSignal& Cancellation() const { return cancel_; }
    // Receives what a continuation throws; without one the error is dropped.
    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }
    // Every piece of work started so far has had its continuation run.
    bool Idle() const { return delivered_ == started_; }

private:
    void Arrive(std::uint64_t sequence, Continuation continuation);
    void DeliverInOrder();

    CancelSignal cancel_;
    std::vector<std::thread> workers_;
    std::map<std::uint64_t, Continuation> arrived_;
    std::uint64_t started_ = 0;
    std::uint64_t delivered_ = 0;
    bool delivering_ = false;
    ErrorHandler onError_;
};

} // namespace fendrel
