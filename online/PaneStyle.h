#pragma once

#include <QString>

#include <vector>

namespace fendrel {

// The restyling every loaded pane page gets, so that the panes blend into the window:
// cream tabbed panes that scroll vertically only, a sky-blue information strip that
// never scrolls.
class PaneStyle {
public:
    enum class Target { Document, BodyStyle };
    struct Row {
        int number;
        Target target;
        const char* property;
        const char* tabbedValue;
        const char* infoValue; // nullptr: the information pane skips the row
    };

    static const std::vector<Row>& Rows();

    // A script that applies the rows in order to the current document and evaluates to
    // 0 when all went well, or to the text "<row>: <reason>" of the first row that failed;
    // rows after a failing one are not applied.
    static QString Script(bool informationPane);
};

} // namespace fendrel
