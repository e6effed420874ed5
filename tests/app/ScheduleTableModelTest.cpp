/*
 * Tests the table model that turns a loan view model into schedule rows: one row per period and
 * ten columns of preformatted texts, with headers, alignments and read-only flags. Each
 * setViewModel swaps in the new view model with a single reset, and a null view model empties the
 * table.
 */
#include "ScheduleTableModel.h"
#include "GridTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace fendrel {
namespace {

using test::Loan;
using test::ViewModelOf;

TEST(ScheduleTableModel, PassesTheModelTesterThroughRecalculations)
{
    ScheduleTableModel model;
    // Fatal mode stops the test at the first broken model rule, checked on every reset including
    // the switch to null.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setViewModel(ViewModelOf({}));
    model.setViewModel(ViewModelOf({.termYears = 15}));
    model.setViewModel(ViewModelOf({.termYears = 1}));
    model.setViewModel(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ScheduleTableModel, OneResetPerRecalculationAndExactlyNRows)
{
    struct Case {
        const char* name;
        std::int32_t termYears;
        int rows;
    };
    const Case cases[] = {
        {"defaults", 30, 360}, {"shorter", 15, 180}, {"oneYear", 1, 12}, {"longest", 50, 600}};
    ScheduleTableModel model;
    model.setViewModel(ViewModelOf({}));
    // The spies attach after the first load, so only the four recalculations count. Resets are
    // cleared for each case, while inserts and data changes accumulate across all four.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    for (const auto& c : cases) {
        resets.clear();
        model.setViewModel(ViewModelOf({.termYears = c.termYears}));
        EXPECT_EQ(resets.count(), 1) << c.name;
        EXPECT_EQ(model.rowCount(), c.rows) << c.name;
    }
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(changes.count(), 0);
}

TEST(ScheduleTableModel, HeadersAndAlignmentsOfTheEightColumns)
{
    struct Column {
        const char* header;
        Qt::Alignment horizontal;
    };
    const Column columns[] = {
        {"Period", Qt::AlignHCenter},      {"Date", Qt::AlignHCenter},
        {"Interest paid", Qt::AlignRight}, {"Principal paid", Qt::AlignRight},
        {"Tax paid", Qt::AlignRight},      {"PMI paid", Qt::AlignRight},
        {"Extra paid", Qt::AlignRight},    {"Remaining balance", Qt::AlignRight},
        {"Rate", Qt::AlignRight},          {"id", Qt::AlignLeft},
    };
    ScheduleTableModel model;
    model.setViewModel(ViewModelOf({}));
    ASSERT_EQ(model.columnCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(model.headerData(i, Qt::Horizontal).toString(), columns[i].header);
        // The alignment role packs horizontal and vertical flags into one int; the masks split
        // them so each half is checked on its own.
        const auto alignment = Qt::Alignment(model.index(5, i).data(Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, columns[i].horizontal) << columns[i].header;
        EXPECT_EQ(alignment & Qt::AlignVertical_Mask, Qt::AlignVCenter) << columns[i].header;
    }
    // There is no vertical header data, in line with the pane hiding its vertical header.
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
}

TEST(ScheduleTableModel, RowsReadTheViewModelsTexts)
{
    struct Row {
        int row;
        const char* texts[10];
    };
    // Figures of the defaults as the engine's own tests state them.
    const Row rows[] = {
        {0,
         {"1", "Feb 2006", "$1,354.17", "$226.00", "$260.42", "$104.17", "$0.00", "$249,774.00", "6.5%", ""}},
        {11,
         {"12", "Jan 2007", "$1,340.33", "$239.84", "$260.42", "$104.17", "$0.00", "$247,205.69", "6.5%",
          ""}},
        {359, {"360", "Jan 2036", "$8.51", "$1,571.66", "$260.42", "$104.17", "$0.00", "$0.00", "6.5%", ""}},
    };
    ScheduleTableModel model;
    model.setViewModel(ViewModelOf({}));
    // Row 359 is the last payment and leaves a $0.00 balance; the final column is empty on every
    // row.
    for (const auto& r : rows)
        for (int column = 0; column < 10; ++column)
            EXPECT_EQ(model.index(r.row, column).data().toString(), r.texts[column])
                << "row " << r.row << " column " << column;
}

TEST(ScheduleTableModel, CellsAreSelectableButNeverEditable)
{
    ScheduleTableModel model;
    model.setViewModel(ViewModelOf({}));
    const auto flags = model.flags(model.index(3, 2));
    EXPECT_TRUE(flags & Qt::ItemIsSelectable);
    EXPECT_FALSE(flags & Qt::ItemIsEditable);
    // setData refusing the value shows that writes are rejected, not merely withheld by the flags.
    EXPECT_FALSE(model.setData(model.index(3, 2), QStringLiteral("1")));
}

} // namespace
} // namespace fendrel
