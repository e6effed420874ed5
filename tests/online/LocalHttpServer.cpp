#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string ScriptPath() { return std::string(FENDREL_SOURCE_DIR) + "/tests/online/local_http_server.py"; }

std::string ReadLine(int fd)
{
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

LocalHttpServer::LocalHttpServer() { Start(nullptr); }

LocalHttpServer::LocalHttpServer(const Tls& tls) { Start(&tls); }

void LocalHttpServer::Start(const Tls* tls)
{
    logPath_ = (folder_.path() / "requests.log").string();
    std::ofstream(logPath_).flush();
    std::vector<std::string> args {"python3", ScriptPath(), logPath_};
    if (tls != nullptr) {
        tls_ = true;
        args.push_back(tls->certificateFile);
        args.push_back(tls->keyFile);
    }
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const int spawned = ::posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    const std::string line = spawned == 0 ? ReadLine(pipeFds[0]) : std::string();
    ::close(pipeFds[0]);
    if (spawned != 0 || std::sscanf(line.c_str(), "PORT %d", &port_) != 1) {
        Stop();
        throw std::runtime_error("test server did not start: " + line);
    }
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

std::string LocalHttpServer::base() const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string LocalHttpServer::RequestLog() const
{
    std::ifstream log(logPath_);
    std::ostringstream text;
    text << log.rdbuf();
    return text.str();
}

void LocalHttpServer::OpenGate() const { std::ofstream(folder_.path() / "gate-open"); }

void ClearProxyEnvironment()
{
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    ::setenv("no_proxy", "*", 1);
}

int UnusedLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok)
        throw std::runtime_error("no free local port");
    return ntohs(address.sin_port);
}
