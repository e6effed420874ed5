#include "PaneEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <unistd.h>

namespace fendrel {

namespace {

// Where the engine looks for its files: the variable alone when it is set, otherwise the
// places of the Qt installation, then the program's own folder and a folder in the home.
QStringList Candidates(const char* variable, const QStringList& installed)
{
    if (qEnvironmentVariableIsSet(variable))
        return {qEnvironmentVariable(variable)};
    QStringList places = installed;
    places << QCoreApplication::applicationDirPath()
           << QDir::homePath() + QStringLiteral("/.") + QCoreApplication::applicationName();
    return places;
}

bool AnyExists(const QStringList& paths)
{
    for (const QString& path : paths)
        if (QFileInfo::exists(path))
            return true;
    return false;
}

} // namespace

QString PaneEngine::WhyUnavailable()
{
    // Chromium refuses to run as root with its sandbox, and exits rather than say so.
    // The sandbox is not turned off to get around that.
    if ((::getuid() == 0 || ::geteuid() == 0) && !SandboxTurnedOff())
        return RunsAsRootNotice();
    if (!HasResources() || !HasHelperProgram())
        return IncompleteNotice();
    return {};
}

QString PaneEngine::RunsAsRootNotice()
{
    return QStringLiteral("Online content is not available when Fendrel runs as root.");
}

QString PaneEngine::IncompleteNotice()
{
    return QStringLiteral("Online content is not available because the web engine is not fully installed.");
}

QString PaneEngine::NotLoadedNotice()
{
    return QStringLiteral("Online content is not available because the web engine could not be loaded.");
}

QString PaneEngine::CrashedNotice() { return QStringLiteral("This page stopped working and was closed."); }

// As the engine reads its settings: the variable that turns the sandbox off, or the
// switch among the engine's flags or the program's arguments.
bool PaneEngine::SandboxTurnedOff()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QString noSandbox = QStringLiteral("--no-sandbox");
    const QStringList flags =
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return flags.contains(noSandbox) || QCoreApplication::arguments().contains(noSandbox);
}

bool PaneEngine::HasResources()
{
    const QString data = QLibraryInfo::path(QLibraryInfo::DataPath);
    QStringList files;
    for (const QString& folder :
         Candidates("QTWEBENGINE_RESOURCES_PATH", {data + QStringLiteral("/resources"), data}))
        files << folder + QStringLiteral("/qtwebengine_resources.pak");
    return AnyExists(files);
}

bool PaneEngine::HasHelperProgram()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH"))
        return QFileInfo::exists(qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"));
    const QString name = QStringLiteral("/QtWebEngineProcess");
    return AnyExists({QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + name,
                      QCoreApplication::applicationDirPath() + name});
}

} // namespace fendrel
