#include "PaneRequestInterceptor.h"

namespace fendrel {

PaneRequestInterceptor::PaneRequestInterceptor(QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
{ }

void PaneRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!offline_)
        return;
    const QString scheme = info.requestUrl().scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        info.block(true);
}

} // namespace fendrel
