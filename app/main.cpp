#include "FendrelApplication.h"
#include "QtDesktopServices.h"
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
    try {
        fendrel::QtDesktopServices desktop;
        const auto form = fendrel::TMainForm::Create(fendrel::CreateUserSettingsStore(), desktop);
        // The consent question comes up over the window, owned by it.
        desktop.SetOwner(form.get());
        form->showMaximized();
        return app.exec();
    } catch (...) {
        fendrel::FendrelApplication::ShowException(std::current_exception());
        return 1;
    }
}
