// The program's start-up with a probe: prints the wall-clock time (epoch ns) of the
// window's first painted frame, then quits. Run by bench/app/startup.sh.
#include "FendrelApplication.h"
#include "QtDesktopServices.h"
#include "SettingsStore.h"
#include "TMainForm.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            // Quit once this paint has reached the screen.
            QTimer::singleShot(0, [] {
                timespec now {};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("first-paint-epoch-ns %lld\n",
                            static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    fendrel::FendrelApplication app(argc, argv);
    fendrel::QtDesktopServices desktop;
    const auto form = fendrel::TMainForm::Create(fendrel::CreateUserSettingsStore(), desktop);
    desktop.SetOwner(form.get());
    new FirstPaintProbe(form.get());
    form->showMaximized();
    return app.exec();
}
