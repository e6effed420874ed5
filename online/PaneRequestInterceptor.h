#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

namespace fendrel {

// Keeps an offline pane off the network: while offline, every http and https request
// of its page (the document and everything it pulls in) is blocked before it leaves.
class PaneRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit PaneRequestInterceptor(QObject* parent = nullptr);

    void SetOffline(bool offline) { offline_ = offline; }
    bool Offline() const { return offline_; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    std::atomic<bool> offline_ {true};
};

} // namespace fendrel
