#include "ReportLocale.h"

#include "CliOptions.h"
#include "UsageError.h"

#include <QString>

namespace fendrel {

QLocale ReportLocale(const std::string& name)
{
    if (name.empty())
        return QLocale::system();
    const QLocale locale(QString::fromStdString(name));
    if (locale.language() == QLocale::C && name != "C" && name != "POSIX")
        throw UsageError("--locale accepts a locale name such as en_US or de_DE; got '" + EchoedValue(name)
                         + "'");
    return locale;
}

} // namespace fendrel
