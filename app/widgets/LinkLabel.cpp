/*
 * Turns a QLabel into a single link. The label's rich text carries the link in the colour of the
 * current look, and the label joins the Tab chain. Enter, Return or Space activates it, and while
 * it has focus a dotted frame is drawn around the text. On the first label built, a factory is
 * installed that gives each LinkLabel an accessible interface with the Link role. That interface
 * takes its name from the label's accessible name, and its press action calls activate(), which
 * emits linkActivated with the stored href.
 */
#include "LinkLabel.h"

#include "DesignColours.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QTextDocumentFragment>

namespace fendrel {

namespace {

// Presents the label to assistive technology as a link, with a name and a press action that runs
// the same path as the keyboard.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(LinkLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    { }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<LinkLabel*>(widget())->accessibleName();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<LinkLabel*>(widget())->activate();
    }
};

QAccessibleInterface* AccessibleLinkFactory(const QString&, QObject* object)
{
    if (auto* label = qobject_cast<LinkLabel*>(object))
        return new AccessibleLink(label);
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(const QString& caption, const QString& href, QWidget* parent)
    : QLabel(parent)
    , href_(href)
{
    setTextFormat(Qt::RichText);
    // The HTML is built inside the callback that colours::Follow calls with a look, so the link
    // colour comes from that look; href and caption are HTML-escaped before they are inserted.
    colours::Follow(this, [this, caption](const colours::Look& look) {
        setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\"><u>%3</u></a>")
                    .arg(href_.toHtmlEscaped(), look.link.name(), caption.toHtmlEscaped()));
    });
    setAccessibleName(caption);
    makeStop();
    setCursor(Qt::PointingHandCursor);
}

LinkLabel::LinkLabel(const Sentence& sentence, const QString& href, QWidget* parent)
    : QLabel(parent)
    , href_(href)
{
    setTextFormat(Qt::RichText);
    // The link in the look's colour: the label's palette does not reach a link's colour.
    colours::Follow(this, [this, html = sentence.richText](const colours::Look& look) {
        // Every "<a " in the sentence gets the style, and the sentence's own HTML is used as
        // given.
        setText(QString(html).replace(QLatin1String("<a "),
                                      QStringLiteral("<a style=\"color:%1\" ").arg(look.link.name())));
    });
    setAccessibleName(QTextDocumentFragment::fromHtml(sentence.richText).toPlainText());
    makeStop();
}

void LinkLabel::makeStop()
{
    // A function-local static, so the factory is installed once per process, by whichever label is
    // built first.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AccessibleLinkFactory);
        return true;
    }();
    (void)factoryInstalled;
    // A mouse click on the link still reaches QLabel's linkActivated; StrongFocus makes the label
    // a Tab stop, so the key handling below can run.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::activate() { emit linkActivated(href_); }

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        event->accept();
        return;
    default: QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(colours::CurrentLook().focus, 1, Qt::DotLine));
    // The frame follows the text's width rather than the widget's, capped at width() - 1 so its
    // right edge stays visible, and it is centred on the contents.
    const int width = sizeHint().width() + 2; // the laid-out text, bold parts included
    QRect frame(0, 0, std::min(width, this->width() - 1), fontMetrics().height() + 2);
    frame.moveCenter(contentsRect().center());
    painter.drawRect(frame);
}

} // namespace fendrel
