#pragma once

#include <QLabel>

namespace fendrel {

// A label that is one link: a stop of the Tab chain, activated by a click, Enter or Space,
// and presented to assistive technology as a link with a press action.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, const QString& href, QWidget* parent = nullptr);

    QString href() const { return href_; }
    // What Enter, Space and the accessible press action do.
    void activate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString href_;
};

} // namespace fendrel
