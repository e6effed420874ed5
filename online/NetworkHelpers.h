#pragma once

#include "NetworkTimeouts.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct ifaddrs;

namespace fendrel {

class CancelSignal;

// Blocking helpers of the online services, run on worker threads. Every failure is the
// answer false; nothing is shown or retried, and only a refused answer (a redirect to
// another site, a body not accepted) is logged on the standard error. A raised cancel
// signal ends a transfer at once with the answer false.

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

// Whether a body may replace the file.
using BodyCheck = std::function<bool(std::string_view body)>;

// Stores the resource at the address in the file at the path. Redirects are followed (at
// most MaxRedirects) only within the address's own site: the same scheme, host and port,
// and never to an address holding a user name or password; any other redirect fails the
// download. The file is replaced, atomically, only when the transfer ended with the status
// 200 and `accept` (when given) takes the body, so a failure or a cancel leaves an earlier
// file untouched and no temporary file behind.
inline constexpr long MaxRedirects = 5;
bool DownloadToFile(const std::string& address, const std::string& path, const NetworkTimeouts& timeouts = {},
                    const CancelSignal* cancel = nullptr, const BodyCheck& accept = {});

// Whether `target` lies on the site of `address`: the same scheme, host and port (default
// ports filled in, names without regard to case) and no user name or password.
bool IsSameSite(const std::string& address, const std::string& target);

} // namespace fendrel
