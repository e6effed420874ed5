#pragma once

#include <QAccessible>
#include <QList>
#include <QStringList>

namespace fendrel::test {

// Qt makes a table cell's header cells anew on every call and leaves them to the caller; this
// takes their names and hands them to Qt's cache, which deletes them.
inline QStringList HeaderNames(const QList<QAccessibleInterface*>& cells)
{
    QStringList names;
    for (QAccessibleInterface* cell : cells) {
        names << cell->text(QAccessible::Name);
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
    }
    return names;
}

} // namespace fendrel::test
