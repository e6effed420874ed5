#pragma once

#include <chrono>

namespace fendrel {

// Limits of every request, so that a stalled server keeps a pane or the update check
// waiting no longer than this.
struct NetworkTimeouts {
    std::chrono::milliseconds connect {5000};
    std::chrono::milliseconds total {10000};
};

} // namespace fendrel
