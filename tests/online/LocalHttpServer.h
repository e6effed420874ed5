#pragma once

#include "TempFolder.h"

#include <string>
#include <sys/types.h>

// local_http_server.py running in a child process on 127.0.0.1 for the life of the object.
class LocalHttpServer {
public:
    struct Tls {
        std::string certificateFile;
        std::string keyFile;
    };

    LocalHttpServer();
    explicit LocalHttpServer(const Tls& tls);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https), no trailing slash.
    std::string base() const;
    // What the server has recorded so far: "connection" for each connection accepted and
    // "<path> <Name>: <value>" for each header of each GET.
    std::string RequestLog() const;
    // Lets every request under "/gated/" that waits, and every later one, be answered.
    void OpenGate() const;

private:
    void Start(const Tls* tls);
    void Stop();

    fendrel::test::TempFolder folder_;
    std::string logPath_;
    bool tls_ = false;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Keeps libcurl from sending the tests' requests through a proxy of the environment.
void ClearProxyEnvironment();
// A port on 127.0.0.1 where nothing listens (bound, then released).
int UnusedLocalPort();
