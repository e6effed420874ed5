#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

namespace fendrel {

// The money-green strip at the bottom of the window: one label that fills it (the site
// notice and its link), and for a few seconds after a command a message in its place.
class StatusStrip : public QFrame {
    Q_OBJECT
public:
    // `permanent` becomes the strip's child.
    explicit StatusStrip(QLabel* permanent, QWidget* parent = nullptr);

    // Shows `text` instead of the permanent label for `milliseconds`; a newer message
    // replaces it and starts the time again.
    void showMessage(const QString& text, int milliseconds);
    // The message shown now; empty while the permanent label shows.
    QString currentMessage() const;

private:
    void clearMessage();

    QLabel* permanent_;
    QLabel* message_;
    QTimer timer_;
};

} // namespace fendrel
