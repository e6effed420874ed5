#include "BackgroundTasks.h"

#include <QMetaObject>

namespace fendrel {

BackgroundTasks::BackgroundTasks(QObject* parent)
    : QObject(parent)
{ }

BackgroundTasks::~BackgroundTasks() { Cancel(); }

void BackgroundTasks::Run(Work work)
{
    if (cancel_.IsRaised())
        return;
    const std::uint64_t sequence = started_++;
    workers_.emplace_back([this, sequence, work = std::move(work)] {
        Continuation continuation;
        try {
            continuation = work(cancel_);
        } catch (...) {
            // The network helpers answer false rather than throw; anything else (no thread,
            // no memory) leaves this answer empty so that later ones still arrive.
        }
        if (cancel_.IsRaised())
            return;
        // Posted to this object: dropped with it if it goes first.
        QMetaObject::invokeMethod(
            this, [this, sequence, continuation] { Arrive(sequence, continuation); }, Qt::QueuedConnection);
    });
}

void BackgroundTasks::Cancel()
{
    cancel_.Raise();
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
    arrived_.clear();
}

void BackgroundTasks::Arrive(std::uint64_t sequence, Continuation continuation)
{
    if (cancel_.IsRaised())
        return;
    arrived_.emplace(sequence, std::move(continuation));
    DeliverInOrder();
}

void BackgroundTasks::DeliverInOrder()
{
    // A continuation may open a modal question whose event loop delivers later answers;
    // those wait until it has returned.
    if (delivering_)
        return;
    delivering_ = true;
    for (auto next = arrived_.find(delivered_); next != arrived_.end() && !cancel_.IsRaised();
         next = arrived_.find(delivered_)) {
        const Continuation continuation = std::move(next->second);
        arrived_.erase(next);
        ++delivered_;
        try {
            if (continuation)
                continuation();
        } catch (...) {
            if (onError_)
                onError_(std::current_exception());
        }
    }
    delivering_ = false;
}

} // namespace fendrel
