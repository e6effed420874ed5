#include "WindowTestSupport.h"

#include "Contrast.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QTableView>
#include <QToolButton>

namespace fendrel::test {
namespace {

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(43, 43, 43));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 238));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    dark.setColor(QPalette::Text, QColor(238, 238, 238));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(120, 170, 255));
    return dark;
}

// The colour that covers most of the area: the background the text is drawn on.
QColor MostCommonColour(const QImage& image)
{
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

using ThemeTest = MainFormTest;

// Under a light and a dark desktop palette, every text the window draws has at least 4.5:1
// against the background it is drawn on, as grabbed from the screen.
TEST_F(ThemeTest, EveryTextIsReadableUnderLightAndDarkPalettes)
{
    const QPalette original = QApplication::palette();
    struct Case {
        const char* name;
        QPalette palette;
    };
    const Case cases[] = {{"light", original}, {"dark", DarkPalette()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setPalette(c.palette);
        Open();
        const QImage shot = form->grab().toImage();
        struct Text {
            QWidget* widget;
            QColor colour;
        };
        std::vector<Text> texts;
        for (QLabel* label : form->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty() && label->pixmap().isNull())
                texts.push_back({label, label->palette().color(label->foregroundRole())});
        }
        for (QToolButton* button : form->findChildren<QToolButton*>()) {
            if (button->isVisible() && !button->text().isEmpty())
                texts.push_back({button, button->palette().color(QPalette::ButtonText)});
        }
        QHeaderView* header = Find<QTableView>("PaymentSchedule")->horizontalHeader();
        texts.push_back({header, header->palette().color(QPalette::ButtonText)});
        ASSERT_GT(texts.size(), 20u);
        for (const Text& text : texts) {
            const QRect area(text.widget->mapTo(form.get(), QPoint(0, 0)), text.widget->size());
            const QColor background = MostCommonColour(shot.copy(area));
            EXPECT_GE(ContrastRatio(text.colour, background), 4.5)
                << text.widget->metaObject()->className() << " " << text.widget->objectName().toStdString()
                << ": " << text.colour.name().toStdString() << " on " << background.name().toStdString();
        }
        form.reset();
    }
    QApplication::setPalette(original);
}

} // namespace
} // namespace fendrel::test
