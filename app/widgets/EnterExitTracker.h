#pragma once

#include <QObject>

class QWidget;

namespace fendrel {

// Raises the enter and exit events of an input control: entered when the focus moves into
// it, exited when the focus moves to another control of the window. A drop-down (calendar,
// calculator) or a switch to another application neither leaves nor re-enters the control.
class EnterExitTracker : public QObject {
    Q_OBJECT
public:
    // Watches `control`, which becomes the tracker's parent.
    explicit EnterExitTracker(QWidget* control);

signals:
    void entered(QWidget* control);
    void exited(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    bool inside_ = false;
};

} // namespace fendrel
