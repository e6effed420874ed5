#include "PaneSiteServer.h"

#include <QFile>

#include <stdexcept>

PaneSiteServer::PaneSiteServer(const QStringList& options)
{
    const QString script = QStringLiteral(FENDREL_SOURCE_DIR "/tests/online/pane_site.py");
    process_.start(QStringLiteral("python3"),
                   QStringList {script, folder_.filePath(QStringLiteral("requests.log"))} + options);
    if (!process_.waitForStarted() || !process_.waitForReadyRead(30000))
        throw std::runtime_error("pane_site.py did not start");
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("PORT "))
        throw std::runtime_error("pane_site.py said: " + line.toStdString());
    port_ = line.mid(5).toInt();
}

PaneSiteServer::~PaneSiteServer()
{
    process_.kill();
    process_.waitForFinished();
}

std::string PaneSiteServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<PaneSiteServer::Request> PaneSiteServer::Requests() const
{
    std::vector<Request> requests;
    QFile log(folder_.filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab >= 0)
            requests.push_back({line.left(tab).toStdString(), line.mid(tab + 1).toStdString()});
    }
    return requests;
}
