#include "NetworkHelpers.h"

#include "AtomicFile.h"
#include "CurlHandle.h"

#include <arpa/inet.h>
#include <cstdio>
#include <exception>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>

namespace fendrel {
namespace {

constexpr char ProbeAgentName[] = "InetURL:/1.0";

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
    std::string body;
};

size_t KeepBody(char* data, size_t size, size_t count, void* context)
{
    auto* sink = static_cast<DownloadSink*>(context);
    const std::size_t length = size * count;
    if (length > MaxDownloadBytes - sink->body.size())
        return 0; // a short count makes libcurl stop with a write error
    sink->body.append(data, length);
    return length;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

Url ParseUrl(const std::string& address)
{
    Url url(curl_url());
    if (url && curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        url.reset();
    return url;
}

// A part of the address, empty when it has none.
std::string Part(const Url& url, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url.get(), part, &text, flags) != CURLUE_OK || text == nullptr)
        return {};
    std::string value(text);
    curl_free(text);
    for (char& c : value)
        if (part == CURLUPART_SCHEME || part == CURLUPART_HOST)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return value;
}

// Scheme, host and port only: a log line never carries a password or a path's secrets.
std::string Origin(const std::string& address)
{
    const Url url = ParseUrl(address);
    if (!url)
        return "an address that cannot be read";
    return Part(url, CURLUPART_SCHEME) + "://" + Part(url, CURLUPART_HOST) + ":"
        + Part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

void Log(const std::string& line) { std::fprintf(stderr, "fendrel: %s\n", line.c_str()); }

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

bool IsSameSite(const std::string& address, const std::string& target)
{
    const Url from = ParseUrl(address);
    const Url to = ParseUrl(target);
    if (!from || !to)
        return false;
    char* credential = nullptr;
    for (const CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD}) {
        if (curl_url_get(to.get(), part, &credential, 0) == CURLUE_OK) {
            curl_free(credential);
            return false;
        }
    }
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        const unsigned flags = part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0;
        const std::string mine = Part(from, part, flags);
        if (mine.empty() || mine != Part(to, part, flags))
            return false;
    }
    return true;
}

bool DownloadToFile(const std::string& address, const std::string& path, const NetworkTimeouts& timeouts,
                    const CancelSignal* cancel, const BodyCheck& accept)
{
    try {
        CurlHandle curl(timeouts);
        if (!curl.IsValid())
            return false;
        // Made first, so that a place that cannot be written fails before any request.
        AtomicFile file(path);
        DownloadSink sink;
        // Redirects are followed here, one by one, so that each is checked against the site.
        const bool ready = curl.Set(CURLOPT_FOLLOWLOCATION, 0L)
            && curl.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxDownloadBytes))
            && curl.Set(CURLOPT_WRITEFUNCTION, &KeepBody) && curl.Set(CURLOPT_WRITEDATA, &sink);
        if (!ready)
            return false;
        std::string current = address;
        for (long redirects = 0;; ++redirects) {
            sink.body.clear();
            if (!curl.Set(CURLOPT_URL, current.c_str()) || curl.Perform(cancel) != CURLE_OK)
                return false;
            const long status = curl.ResponseCode();
            if (status == 200)
                break;
            if (!IsRedirect(status))
                return false;
            char* next = nullptr;
            if (curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &next) != CURLE_OK || next == nullptr)
                return false;
            if (redirects == MaxRedirects) {
                Log(address + ": more than " + std::to_string(MaxRedirects) + " redirects; nothing fetched");
                return false;
            }
            if (!IsSameSite(address, next)) {
                Log(address + ": redirect to another site (" + Origin(next) + ") refused; nothing fetched");
                return false;
            }
            current = next;
        }
        if (accept && !accept(sink.body)) {
            Log(address + ": the answer is not what was asked for; the earlier file is kept");
            return false;
        }
        file.Write(sink.body);
        file.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fendrel
