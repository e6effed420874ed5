#pragma once

#include <atomic>

namespace fendrel {

// Tells running transfers to stop at once. Transfers wait on the descriptor together with
// their sockets, so raising the signal wakes every one of them without waiting for a
// time-out. Raised once, it stays raised.
class CancelSignal {
public:
    CancelSignal();
    ~CancelSignal();
    CancelSignal(const CancelSignal&) = delete;
    CancelSignal& operator=(const CancelSignal&) = delete;

    void Raise();
    bool IsRaised() const { return raised_.load(); }
    // Readable once raised; -1 when the system gave no descriptor, and waiters poll instead.
    int fd() const { return fd_; }

private:
    std::atomic<bool> raised_ {false};
    int fd_ = -1;
};

} // namespace fendrel
