#include "CurlHandle.h"

#include "CancelSignal.h"

#include <memory>

namespace fendrel {
namespace {

bool GlobalInit()
{
    // Once per process; curl_global_cleanup is left to process exit on purpose, since
    // other handles may still be alive during static destruction.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// The longest wait between looks at the cancel flag: long with the signal's descriptor
// to wake the wait, short without one.
constexpr int WakeableWaitMs = 1000;
constexpr int PollingWaitMs = 100;

CURLcode DoneResult(CURLM* multi, CURL* handle)
{
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle)
            return message->data.result;
    }
    return CURLE_FAILED_INIT;
}

} // namespace

CurlHandle::CurlHandle(const NetworkTimeouts& timeouts)
{
    if (!GlobalInit())
        return;
    handle_ = curl_easy_init();
    if (handle_ != nullptr)
        ready_ = Configure(timeouts);
}

CurlHandle::~CurlHandle()
{
    if (handle_ != nullptr)
        curl_easy_cleanup(handle_);
}

bool CurlHandle::Configure(const NetworkTimeouts& timeouts)
{
    return Set(CURLOPT_ERRORBUFFER, errorBuffer_)
        // Time-outs by alarm signals would disturb the GUI process.
        && Set(CURLOPT_NOSIGNAL, 1L)
        && Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()))
        && Set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()))
        && Set(CURLOPT_PROTOCOLS_STR, "http,https") && Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

CURLcode CurlHandle::Perform(const CancelSignal* cancel)
{
    if (!IsValid())
        return CURLE_FAILED_INIT;
    errorBuffer_[0] = '\0';
    return cancel != nullptr ? PerformCancellable(*cancel) : curl_easy_perform(handle_);
}

// The multi interface waits on the cancel signal's descriptor next to the transfer's
// sockets, so a raised signal ends the wait at once, even in the middle of connecting.
CURLcode CurlHandle::PerformCancellable(const CancelSignal& cancel)
{
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle_) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    curl_waitfd wake {cancel.fd(), CURL_WAIT_POLLIN, 0};
    const unsigned wakeCount = cancel.fd() >= 0 ? 1 : 0;
    while (!cancel.IsRaised()) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            result = DoneResult(multi.get(), handle_);
            break;
        }
        if (curl_multi_poll(multi.get(), &wake, wakeCount, wakeCount ? WakeableWaitMs : PollingWaitMs,
                            nullptr)
            != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    curl_multi_remove_handle(multi.get(), handle_);
    return result;
}

long CurlHandle::ResponseCode() const
{
    long code = 0;
    if (handle_ == nullptr || curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
        return 0;
    return code;
}

} // namespace fendrel
