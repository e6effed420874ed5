#pragma once

#include "NetworkTimeouts.h"

#include <cstddef>
#include <string>

struct ifaddrs;

namespace fendrel {

class CancelSignal;

// Blocking helpers of the online services, run on worker threads. Every failure is the
// answer false; nothing is shown, printed or retried. A raised cancel signal ends a
// transfer at once with the answer false.

// Whether the machine has a network to reach: some interface other than loopback is up and
// carries an IPv4 or IPv6 address that is not link-local.
bool IsOnline();
// The rule of IsOnline over a list as getifaddrs returns it.
bool HasNetworkInterface(const ifaddrs* interfaces);

// Sends a GET with the agent name "InetURL:/1.0", asking every cache on the way to
// revalidate, and follows no redirect. True exactly for the status 200 or 302; the body
// is not read.
bool ProbeUrl(const std::string& address, const NetworkTimeouts& timeouts = {},
              const CancelSignal* cancel = nullptr);

// Largest resource DownloadToFile accepts; the program only fetches a one-line file.
inline constexpr std::size_t MaxDownloadBytes = 1024 * 1024;

// Stores the resource at the address in the file at the path, following redirects. The
// data goes to a temporary file beside it that replaces the file only when the transfer
// ended with the status 200, so a failure or a cancel leaves an earlier file untouched and
// no temporary file behind.
bool DownloadToFile(const std::string& address, const std::string& path, const NetworkTimeouts& timeouts = {},
                    const CancelSignal* cancel = nullptr);

} // namespace fendrel
