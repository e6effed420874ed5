#include "PaneStyle.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace fendrel {

const std::vector<PaneStyle::Row>& PaneStyle::Rows()
{
    using T = Target;
    static const std::vector<Row> rows {
        {1, T::Document, "bgColor", "#FFFBF0", "#A6CAF0"},
        {2, T::BodyStyle, "borderstyle", "none", "none"},
        {3, T::BodyStyle, "overflowX", "hidden", "hidden"},
        {4, T::BodyStyle, "scrollbarBaseColor", "#D4D0C8", nullptr},
        {5, T::BodyStyle, "scrollbarTrackColor", "#FFFBF0", nullptr},
        {6, T::BodyStyle, "scrollbarFaceColor", "#D4D0C8", nullptr},
        {7, T::BodyStyle, "scrollbarHighlightColor", "#D4D0C8", nullptr},
        {8, T::BodyStyle, "scrollbar3DLIGHTCOLOR", "#FFFFFF", nullptr},
        {9, T::BodyStyle, "scrollbarDarkShadowColor", "#808080", nullptr},
        {10, T::BodyStyle, "scrollbarShadowColor", "#D4D0C8", nullptr},
        {11, T::BodyStyle, "scrollbarArrowColor", "#000000", nullptr},
        {12, T::BodyStyle, "overflowY", "auto", "hidden"},
    };
    return rows;
}

namespace {

// Style property names are matched without regard to case (borderstyle is borderStyle).
// The scroll-bar colours have no style property in this engine; they become custom
// properties of the root element, where the flat scroll-bar sheet of the host reads them.
const char* const kApplyRows = R"JS(
(function (rows) {
  function styleName(style, name) {
    var lower = name.toLowerCase();
    for (var key in style)
      if (key.toLowerCase() === lower && typeof style[key] === 'string') return key;
    return null;
  }
  for (var i = 0; i < rows.length; ++i) {
    var row = rows[i];
    try {
      if (row[1] === 'document') { document[row[2]] = row[3]; continue; }
      var style = document.body.style;
      var key = styleName(style, row[2]);
      if (key) style[key] = row[3];
      else document.documentElement.style.setProperty('--' + row[2].toLowerCase(), row[3]);
    } catch (e) {
      return row[0] + ': ' + e;
    }
  }
  return 0;
})(%1)
)JS";

} // namespace

QString PaneStyle::Script(bool informationPane)
{
    QJsonArray rows;
    for (const Row& row : Rows()) {
        const char* value = informationPane ? row.infoValue : row.tabbedValue;
        if (value == nullptr)
            continue;
        rows.append(QJsonArray {row.number, row.target == Target::Document ? "document" : "body",
                                row.property, value});
    }
    return QString::fromLatin1(kApplyRows)
        .arg(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
}

} // namespace fendrel
