#pragma once

#include <QLabel>

namespace fendrel {

// A label that is one link: a stop of the Tab chain, activated by a click, Enter or Space,
// and presented to assistive technology as a link with a press action.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, const QString& href, QWidget* parent = nullptr);
    // A sentence in rich text with the one link in it: the whole sentence is the stop and
    // is read out, as a link, by its plain text.
    struct Sentence {
        QString richText;
    };
    LinkLabel(const Sentence& sentence, const QString& href, QWidget* parent = nullptr);

    QString href() const { return href_; }
    // What Enter, Space and the accessible press action do.
    void activate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makeStop();

    QString href_;
};

} // namespace fendrel
