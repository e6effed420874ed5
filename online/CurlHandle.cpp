#include "CurlHandle.h"

namespace fendrel {
namespace {

bool GlobalInit()
{
    // Once per process; curl_global_cleanup is left to process exit on purpose, since
    // other handles may still be alive during static destruction.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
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
           && Set(CURLOPT_PROTOCOLS_STR, "http,https")
           && Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

CURLcode CurlHandle::Perform()
{
    if (!IsValid())
        return CURLE_FAILED_INIT;
    errorBuffer_[0] = '\0';
    return curl_easy_perform(handle_);
}

long CurlHandle::ResponseCode() const
{
    long code = 0;
    if (handle_ == nullptr || curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
        return 0;
    return code;
}

} // namespace fendrel
