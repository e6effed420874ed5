#include "AppearancePortal.h"
#include "DesktopAppearance.h"
#include "FendrelApplication.h"
#include "QtDesktopServices.h"
#include "ScreenshotTour.h"
#include "SettingsStore.h"
#include "TMainForm.h"

#include <QIcon>

#include <exception>

int main(int argc, char** argv)
{
    fendrel::FendrelApplication app(argc, argv);
    // Ties the windows to the installed menu entry and its icon (Wayland asks for both).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.fendrel.Fendrel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("example.fendrel.Fendrel"),
                                                 QIcon(QStringLiteral(":/icons/fendrel.svg"))));
    // The desktop's colour scheme, asked without waiting; the window follows its answers.
    fendrel::AppearancePortal portal(fendrel::DesktopAppearance::Shared(), QDBusConnection::sessionBus());
    try {
        fendrel::QtDesktopServices desktop;
        const auto form = fendrel::TMainForm::Create(fendrel::CreateUserSettingsStore(), desktop);
        // The consent question comes up over the window, owned by it.
        desktop.SetOwner(form.get());
        // Hidden, for scripts/screenshots.sh: the designed size, pictures, then quit.
        const QStringList arguments = QCoreApplication::arguments();
        if (const qsizetype at = arguments.indexOf(QStringLiteral("--screenshots"));
            at > 0 && at + 2 < arguments.size()) {
            form->show();
            fendrel::StartScreenshotTour(*form, arguments[at + 1], arguments[at + 2]);
            return app.exec();
        }
        // `fendrel FILE`, as the desktop entry passes a loan file.
        if (arguments.size() > 1 && !arguments[1].startsWith(QLatin1Char('-')))
            form->openAtStart(arguments[1].toStdString());
        form->showMaximized();
        return app.exec();
    } catch (...) {
        fendrel::FendrelApplication::ShowException(std::current_exception());
        return 1;
    }
}
