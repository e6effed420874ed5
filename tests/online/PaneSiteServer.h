#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

// pane_site.py in a child process on 127.0.0.1 for the life of the object.
class PaneSiteServer {
public:
    struct Request {
        std::string target; // path and query as the server saw them
        std::string userAgent;
    };

    // Options as pane_site.py takes them, e.g. {"--fail", "/rates/view.php"}.
    explicit PaneSiteServer(const QStringList& options = {});
    ~PaneSiteServer();

    // "http://127.0.0.1:<port>", no trailing slash.
    std::string base() const;
    std::vector<Request> Requests() const;

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
};
