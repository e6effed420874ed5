#pragma once

#include <chrono>

namespace fendrel {

// Limits of every request. The helpers run on the GUI thread at start-up, so a stalled
// server must not freeze the window for longer than this.
struct NetworkTimeouts {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds total{10000};
};

} // namespace fendrel
