// Start-up probe of the window with online content: the wall-clock time (epoch ns) of the
// first painted frame and of the moment all four web panes have loaded and been shown.
// Run by bench/online/startup.sh; exits 1 when the panes do not settle within a minute.
// With --first-paint it quits half a second after the first paint instead (silent_site.sh).
#include "FendrelApplication.h"
#include "QtDesktopServices.h"
#include "SettingsStore.h"
#include "TMainForm.h"
#include "WebPane.h"

#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

long long EpochNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, bool quit)
        : QObject(window)
        , quit_(quit)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [quit = quit_] {
                std::printf("first-paint-epoch-ns %lld\n", EpochNs());
                // Half a second on, so that the online start-up has sent its requests.
                if (quit)
                    QTimer::singleShot(500, [] {
                        std::printf("quit-epoch-ns %lld\n", EpochNs());
                        QCoreApplication::quit();
                    });
            });
        }
        return false;
    }

private:
    bool quit_;
    bool done_ = false;
};

bool AllPanesLoaded(const QWidget& window)
{
    const auto panes = window.findChildren<fendrel::WebPane*>();
    if (panes.size() != 4)
        return false;
    for (const fendrel::WebPane* pane : panes)
        if (pane->isHidden() || pane->Tag() != 0 || !pane->HasView() || pane->IsLoading())
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    fendrel::FendrelApplication app(argc, argv);
    fendrel::QtDesktopServices desktop;
    const auto window = fendrel::TMainForm::Create(fendrel::CreateUserSettingsStore(), desktop);
    fendrel::TMainForm& form = *window;
    desktop.SetOwner(&form);
    const bool firstPaintOnly = app.arguments().contains(QStringLiteral("--first-paint"));
    new FirstPaint(&form, firstPaintOnly);
    int status = firstPaintOnly ? 0 : 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (AllPanesLoaded(form)) {
            std::printf("panes-loaded-epoch-ns %lld\n", EpochNs());
            status = 0;
            QCoreApplication::quit();
        }
    });
    poll.start(5);
    QTimer::singleShot(60000, [] { QCoreApplication::quit(); });
    form.showMaximized();
    app.exec();
    std::fflush(stdout);
    return status;
}
