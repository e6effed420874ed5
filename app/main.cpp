#include "FendrelApplication.h"
#include "QtDesktopServices.h"
#include "SettingsStore.h"
#include "TMainForm.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

namespace {

// Start-up measurement for the benchmark script: prints the wall-clock time of the window's
// first paint and quits.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget* window, const QElapsedTimer& sinceMain)
        : QObject(window)
        , sinceMain_(sinceMain)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            // Quit once this paint has reached the screen.
            QTimer::singleShot(0, [elapsed = sinceMain_.nsecsElapsed()] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("first-paint-epoch-ns %lld\nfirst-paint-since-main-ns %lld\n",
                            static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec,
                            static_cast<long long>(elapsed));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    const QElapsedTimer& sinceMain_;
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    fendrel::FendrelApplication app(argc, argv);
    // Ties the windows to the installed menu entry and its icon (Wayland asks for both).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.fendrel.Fendrel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("example.fendrel.Fendrel"),
                                                 QIcon(QStringLiteral(":/icons/fendrel.svg"))));
    try {
        fendrel::QtDesktopServices desktop;
        const auto form = fendrel::TMainForm::Create(fendrel::CreateUserSettingsStore(), desktop);
        if (const char* probe = std::getenv("FENDREL_EXIT_AFTER_FIRST_PAINT"); probe && *probe == '1')
            new FirstPaintProbe(form.get(), sinceMain);
        form->showMaximized();
        app.exec();
    } catch (...) {
        fendrel::FendrelApplication::ShowException(std::current_exception());
    }
    return 0;
}
