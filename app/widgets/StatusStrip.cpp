#include "StatusStrip.h"

#include "DesignColours.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>

namespace fendrel {

StatusStrip::StatusStrip(QLabel* permanent, QWidget* parent)
    : QFrame(parent)
    , permanent_(permanent)
    , message_(new QLabel(this))
{
    setAutoFillBackground(true);
    colours::Follow(this, [this](const colours::Look& look) {
        QPalette strip = palette();
        strip.setColor(QPalette::Window, look.statusBar);
        strip.setColor(QPalette::WindowText, look.text);
        setPalette(strip);
        // Set on the labels themselves: a desktop theme may give labels a palette of their
        // own (GTK's dark theme a light link colour), which would win over the strip's.
        for (QLabel* label : {permanent_, message_}) {
            QPalette text = label->palette();
            text.setColor(QPalette::WindowText, look.text);
            text.setColor(QPalette::Link, look.link);
            text.setColor(QPalette::LinkVisited, look.link);
            label->setPalette(text);
        }
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(permanent_, 1);
    message_->setObjectName(QStringLiteral("StatusMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText);
    // A long path is cut at the strip's edge rather than widening the window.
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message_->hide();
    layout->addWidget(message_, 1);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &StatusStrip::clearMessage);
}

void StatusStrip::showMessage(const QString& text, int milliseconds)
{
    message_->setText(text);
    message_->setToolTip(text);
    permanent_->hide();
    message_->show();
    timer_.start(milliseconds);
    // Screen readers announce it like a status line.
    QAccessibleEvent changed(message_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QString StatusStrip::currentMessage() const { return message_->isHidden() ? QString() : message_->text(); }

void StatusStrip::clearMessage()
{
    message_->hide();
    message_->clear();
    permanent_->show();
}

} // namespace fendrel
