#pragma once

#include "NetworkTimeouts.h"

#include <curl/curl.h>

namespace fendrel {

class CancelSignal;

// One libcurl easy handle with its error buffer, set up with the rules every request of
// the program follows: the given time-outs, http and https only (also after a redirect),
// no signals, and libcurl's default TLS verification left on.
class CurlHandle {
public:
    explicit CurlHandle(const NetworkTimeouts& timeouts);
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    // False when libcurl could not create the handle or refused one of the base options.
    bool IsValid() const { return handle_ != nullptr && ready_; }
    CURL* get() const { return handle_; }

    template <typename Value>
    bool Set(CURLoption option, Value value)
    {
        return handle_ != nullptr && curl_easy_setopt(handle_, option, value) == CURLE_OK;
    }

    // Runs the transfer on the calling thread. With a cancel signal, raising it ends the
    // transfer at once with CURLE_ABORTED_BY_CALLBACK.
    CURLcode Perform(const CancelSignal* cancel = nullptr);
    // The last response's HTTP status, 0 when none was received.
    long ResponseCode() const;
    // libcurl's own explanation of the last failure, for a debugger; never shown.
    const char* ErrorText() const { return errorBuffer_; }

private:
    bool Configure(const NetworkTimeouts& timeouts);
    CURLcode PerformCancellable(const CancelSignal& cancel);

    CURL* handle_ = nullptr;
    bool ready_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace fendrel
