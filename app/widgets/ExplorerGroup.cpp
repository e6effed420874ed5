/*
 * Builds one explorer group: a caption label of fixed height stacked over a content widget in a
 * vertical layout with no margins or spacing. The caption follows the current look through
 * colours::Follow, and the content widget is where callers place the group's controls.
 */
#include "ExplorerGroup.h"

#include "DesignColours.h"
#include "UiFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fendrel {

ExplorerGroup::ExplorerGroup(const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QStringLiteral("groupCaption"));
    caption_->setFixedHeight(kCaptionHeight);
    caption_->setFont(UiFont(11, true));
    caption_->setContentsMargins(6, 0, 0, 0);
    caption_->setAutoFillBackground(true);
    // The caption's own palette is rewritten on each look change, so its window and text colours
    // stay apart from the group's palette; autoFillBackground makes the Window colour show.
    colours::Follow(caption_, [this](const colours::Look& look) {
        QPalette captionPalette = caption_->palette();
        captionPalette.setColor(QPalette::Window, look.caption);
        captionPalette.setColor(QPalette::WindowText, look.text);
        caption_->setPalette(captionPalette);
    });
    layout->addWidget(caption_);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("groupContent"));
    // Stretch 1 gives the content every pixel the group has below the kCaptionHeight caption.
    layout->addWidget(content_, 1);
    setAccessibleName(caption);
}

QString ExplorerGroup::caption() const { return caption_->text(); }

} // namespace fendrel
