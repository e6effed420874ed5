#pragma once

#include <QWidget>

class QLabel;

namespace fendrel {

// One group of the explorer bar: a 16-pixel money-green caption in bold over its content.
// The group has neither a close nor a minimize button.
class ExplorerGroup : public QWidget {
    Q_OBJECT
public:
    ExplorerGroup(const QString& caption, QWidget* parent = nullptr);

    static constexpr int kCaptionHeight = 16;

    QWidget* content() const { return content_; }
    QString caption() const;

private:
    QLabel* caption_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace fendrel
