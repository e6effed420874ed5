#include "CancelSignal.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace fendrel {

CancelSignal::CancelSignal()
    : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{ }

CancelSignal::~CancelSignal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void CancelSignal::Raise()
{
    if (raised_.exchange(true) || fd_ < 0)
        return;
    const std::uint64_t one = 1;
    // The counter is never read back, so it stays readable for every later waiter.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

} // namespace fendrel
