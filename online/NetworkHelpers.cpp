#include "NetworkHelpers.h"

#include "AtomicFile.h"
#include "CurlHandle.h"

#include <arpa/inet.h>
#include <exception>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>

namespace fendrel {
namespace {

constexpr char ProbeAgentName[] = "InetURL:/1.0";
constexpr long MaxRedirects = 5;

bool IsRoutableAddress(const sockaddr* address)
{
    if (address == nullptr)
        return false;
    if (address->sa_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
        // 169.254.0.0/16 is self-assigned when no network answered.
        return (ntohl(ipv4->sin_addr.s_addr) >> 16) != 0xA9FE;
    }
    if (address->sa_family == AF_INET6) {
        const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&ipv6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&ipv6->sin6_addr);
    }
    return false;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

bool Append(HeaderList& list, const char* header)
{
    curl_slist* extended = curl_slist_append(list.get(), header);
    if (extended == nullptr)
        return false;
    list.release();
    list.reset(extended);
    return true;
}

// Ends the transfer at the first byte of the body: the probe only wants the status.
size_t DiscardBody(char*, size_t, size_t, void*) { return 0; }

struct DownloadSink {
    AtomicFile* file;
    std::size_t received = 0;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* context)
{
    auto* sink = static_cast<DownloadSink*>(context);
    const std::size_t length = size * count;
    if (length > MaxDownloadBytes - sink->received)
        return 0;
    try {
        sink->file->Write(data, length);
    } catch (...) {
        return 0; // a short count makes libcurl stop with a write error
    }
    sink->received += length;
    return length;
}

} // namespace

bool HasNetworkInterface(const ifaddrs* interfaces)
{
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        const bool up = (entry->ifa_flags & IFF_UP) != 0;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (up && !loopback && IsRoutableAddress(entry->ifa_addr))
            return true;
    }
    return false;
}

bool IsOnline()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(interfaces, &freeifaddrs);
    return HasNetworkInterface(interfaces);
}

bool ProbeUrl(const std::string& address, const NetworkTimeouts& timeouts, const CancelSignal* cancel)
{
    CurlHandle curl(timeouts);
    HeaderList headers;
    if (!curl.IsValid() || !Append(headers, "Cache-Control: no-cache")
        || !Append(headers, "Pragma: no-cache"))
        return false;
    const bool ready = curl.Set(CURLOPT_URL, address.c_str()) && curl.Set(CURLOPT_USERAGENT, ProbeAgentName)
        && curl.Set(CURLOPT_HTTPHEADER, headers.get()) && curl.Set(CURLOPT_WRITEFUNCTION, &DiscardBody);
    if (!ready)
        return false;
    const CURLcode result = curl.Perform(cancel);
    if (result != CURLE_OK && result != CURLE_WRITE_ERROR)
        return false;
    const long status = curl.ResponseCode();
    return status == 200 || status == 302;
}

bool DownloadToFile(const std::string& address, const std::string& path, const NetworkTimeouts& timeouts,
                    const CancelSignal* cancel)
{
    try {
        CurlHandle curl(timeouts);
        if (!curl.IsValid())
            return false;
        AtomicFile file(path);
        DownloadSink sink {&file};
        const bool ready = curl.Set(CURLOPT_URL, address.c_str()) && curl.Set(CURLOPT_FOLLOWLOCATION, 1L)
            && curl.Set(CURLOPT_MAXREDIRS, MaxRedirects)
            && curl.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxDownloadBytes))
            && curl.Set(CURLOPT_WRITEFUNCTION, &WriteToFile) && curl.Set(CURLOPT_WRITEDATA, &sink);
        if (!ready || curl.Perform(cancel) != CURLE_OK || curl.ResponseCode() != 200)
            return false;
        file.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fendrel
