// The workbook model: names and titles, range lookup and discarding, records, values and
// defaults. Range behaviour is also checked against a plain list that follows the model's
// rules one range at a time, so the place index cannot drift from them.

#include "LargeBlock.h"
#include "NamedCases.h"
#include "TvteXLSWorkbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fendrel {
namespace {

using fendrel::test::PrintTo;

// Concatenates text the given number of times; zero or a negative count gives an empty string.
// Used to build multibyte inputs with a known character count.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The places of the sheet's ranges in index order, so whole lists can be compared against an
// expected order in one assertion.
std::vector<CellRect> PlacesOf(const TvteXLSWorksheet& sheet)
{
    std::vector<CellRect> places;
    for (int i = 0; i < sheet.GetRangesCount(); ++i)
        places.push_back(sheet.GetXLSRange(i).Place());
    return places;
}

} // namespace

// Gives gtest a readable form for CellRect, as left, top, right, bottom, in failure messages and
// in PrintToString.
void PrintTo(const CellRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// ---- cutting and trimming

struct CutCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Titles keep the first 31 characters and only then trim, so leading spaces use up the budget:
// three spaces plus 40 letters keep 28 letters, and 30 letters, five spaces and "b" cut to 30
// letters and a space, which trimming drops. Counts are in characters: 31 two-byte characters
// survive, and with 30 letters the first three-byte character is kept whole and the second
// dropped.
const std::vector<CutCase> kTitleCases = {
    {"spacesAround", "  Loans  ", "Loans"},
    {"fortyLetters", std::string(40, 'x'), std::string(31, 'x')},
    {"cutBeforeTrim", std::string(30, 'a') + "     b", std::string(30, 'a')},
    {"leadingSpacesCount", "   " + std::string(40, 'c'), std::string(28, 'c')},
    {"controlCharacters", "\t\r\nData\x01", "Data"},
    {"twoByteCharacters", Repeat("\xC3\xA9", 40), Repeat("\xC3\xA9", 31)},
    {"threeByteAtTheCut", std::string(30, 'a') + "\xE2\x82\xAC\xE2\x82\xAC",
     std::string(30, 'a') + "\xE2\x82\xAC"},
    {"empty", "", ""},
};

class SheetTitle : public ::testing::TestWithParam<CutCase> { };

TEST_P(SheetTitle, KeepsThirtyOneCharactersThenTrims)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.SetTitle(GetParam().input);
    EXPECT_EQ(sheet.Title(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetTitle, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rule with 66 characters: 65 letters, two spaces and "z" cut to 65 letters and one
// space, then trim; 67 four-byte characters keep 66, that is 264 bytes.
const std::vector<CutCase> kUserNameCases = {
    {"seventyLetters", std::string(70, 'u'), std::string(66, 'u')},
    {"spacesAround", "  Ann Lee ", "Ann Lee"},
    {"cutBeforeTrim", std::string(65, 'n') + "  z", std::string(65, 'n')},
    {"twoByteCharacters", Repeat("\xC3\xBC", 70), Repeat("\xC3\xBC", 66)},
    {"fourByteCharacters", Repeat("\xF0\x9F\x8F\xA0", 67), Repeat("\xF0\x9F\x8F\xA0", 66)},
};

class UserName : public ::testing::TestWithParam<CutCase> { };

TEST_P(UserName, KeepsSixtySixCharactersThenTrims)
{
    TvteXLSWorkbook book;
    book.SetUserNameOfExcel(GetParam().input);
    EXPECT_EQ(book.UserNameOfExcel(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserName, ::testing::ValuesIn(kUserNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Workbook, StartsEmptyWithTheDefaultUserName)
{
    TvteXLSWorkbook book;
    EXPECT_EQ(book.UserNameOfExcel(), "Corvane");
    EXPECT_EQ(book.GetSheetsCount(), 0);
}

// ---- sheets

struct DefaultTitleCase {
    const char* name;
    std::vector<std::string> existing; // titles given to the sheets already there
    std::string expected;
};

class DefaultSheetTitle : public ::testing::TestWithParam<DefaultTitleCase> { };

// The default is "Sheet" plus the sheet count plus one, raised past any title already taken,
// compared without regard to case: with "Data" and "sheet3" present the count gives Sheet3, which
// is taken, so Sheet4; with only "Sheet9" the count gives Sheet2, and a higher taken number is not
// looked at.
TEST_P(DefaultSheetTitle, CountsExistingSheetsAndSkipsTakenNames)
{
    TvteXLSWorkbook book;
    for (const std::string& title : GetParam().existing)
        book.AddSheet().SetTitle(title);
    EXPECT_EQ(book.AddSheet().Title(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultSheetTitle,
                         ::testing::ValuesIn(std::vector<DefaultTitleCase> {
                             {"first", {}, "Sheet1"},
                             {"second", {"Sheet1"}, "Sheet2"},
                             {"takenNameIgnoringCase", {"Data", "sheet3"}, "Sheet4"},
                             {"severalTaken", {"Sheet3", "SHEET4"}, "Sheet5"},
                             {"lowerNumbersFree", {"Sheet9"}, "Sheet2"},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// A sheet knows its position only if it is in its workbook's list: one built directly reports -1
// whether or not it has a workbook pointer, yet ranges it makes still point at that workbook. A
// sheet with no workbook still gets the first default title.
TEST(Workbook, SheetsKnowTheirPosition)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& first = book.AddSheet();
    TvteXLSWorksheet& second = book.AddSheet();
    EXPECT_EQ(first.GetIndexInWorkBook(), 0);
    EXPECT_EQ(second.GetIndexInWorkBook(), 1);
    EXPECT_EQ(&book.GetXLSWorkSheet(1), &second);
    EXPECT_EQ(second.Workbook(), &book);

    TvteXLSWorksheet orphan(nullptr);
    EXPECT_EQ(orphan.GetIndexInWorkBook(), -1);
    EXPECT_EQ(orphan.Title(), "Sheet1");
    TvteXLSWorksheet unlisted(&book);
    EXPECT_EQ(unlisted.GetIndexInWorkBook(), -1);
    EXPECT_EQ(unlisted.GetRange(0, 0, 0, 0).GetWorkbook(), &book);
}

// Clear leaves no sheets, so the default title numbering, which counts the sheets present, starts
// again from Sheet1.
TEST(Workbook, ClearRemovesEverySheet)
{
    TvteXLSWorkbook book;
    book.AddSheet().GetRange(0, 0, 0, 0).SetValue("x");
    book.AddSheet();
    book.Clear();
    EXPECT_EQ(book.GetSheetsCount(), 0);
    EXPECT_EQ(book.AddSheet().Title(), "Sheet1");
}

// Each list here holds exactly one entry, so only position 0 is valid and -1 and 1 probe both
// sides; the const and non-const workbook lookups are both required to throw std::out_of_range.
TEST(Positions, OutsideTheListThrow)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.GetRange(0, 0, 0, 0);
    sheet.AddCol(0);
    sheet.AddRow(0);
    const TvteXLSWorkbook& constBook = book;
    for (int position : {-1, 1}) {
        SCOPED_TRACE(position);
        EXPECT_THROW(book.GetXLSWorkSheet(position), std::out_of_range);
        EXPECT_THROW(constBook.GetXLSWorkSheet(position), std::out_of_range);
        EXPECT_THROW(sheet.GetXLSRange(position), std::out_of_range);
        EXPECT_THROW(sheet.GetColByIndex(position), std::out_of_range);
        EXPECT_THROW(sheet.GetRowByIndex(position), std::out_of_range);
    }
}

// ---- ranges

TEST(Ranges, GetRangeReturnsTheSameRangeWithItsValue)
{
    // GetRange on a rectangle already present returns that same object, so the value and font set
    // through the first reference are seen through the second and no second range is made.
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    TvteXLSRange& first = sheet.GetRange(0, 0, 3, 0);
    first.SetValue("Title");
    first.Font().Size = 14;
    TvteXLSRange& again = sheet.GetRange(0, 0, 3, 0);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.Value().AsText(), "Title");
    EXPECT_EQ(again.Font().Size, 14);
    EXPECT_EQ(sheet.GetRangesCount(), 1);
    EXPECT_EQ(again.Worksheet(), &sheet);
}

// The before ranges are added with AddRange; added is then requested with GetRange, which discards
// the ranges it overlaps and appends the new one last; dimensions is the expected bounding
// rectangle afterwards.
struct DiscardCase {
    const char* name;
    std::vector<CellRect> before; // added in this order
    CellRect added;
    std::vector<CellRect> after; // the sheet's ranges, in order
    CellRect dimensions;
};

class RangeDiscard : public ::testing::TestWithParam<DiscardCase> { };

TEST_P(RangeDiscard, NewRangeReplacesWhatItOverlaps)
{
    const DiscardCase& c = GetParam();
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    // A writer's pointer stays with its range; a new range, maybe in a discarded one's
    // place, starts without one.
    int marker = 0;
    for (const CellRect& r : c.before) {
        TvteXLSRange& range = sheet.AddRange(r.Left, r.Top, r.Right, r.Bottom);
        range.SetValue("old");
        range.SetExportData(&marker);
    }
    // No case's added rectangle equals one in before, so this always makes a new range, which must
    // come back empty, with the default font and no export data.
    TvteXLSRange& added = sheet.GetRange(c.added.Left, c.added.Top, c.added.Right, c.added.Bottom);
    EXPECT_EQ(PlacesOf(sheet), c.after);
    EXPECT_EQ(sheet.Dimensions(), c.dimensions);
    EXPECT_TRUE(added.Value().IsEmpty());
    EXPECT_EQ(added.Font(), CellFont {});
    EXPECT_EQ(added.ExportData(), nullptr);
    // Every surviving range must still hold the marker, so discarding moved no pointer from one
    // range to another.
    sheet.ForEachRange([&](const TvteXLSRange& range) {
        if (&range != &added) {
            EXPECT_EQ(range.ExportData(), &marker) << range.Place().Left << "," << range.Place().Top;
        }
    });
    // Setting and then clearing the pointer must leave null, so a writer can detach what it
    // attached.
    added.SetExportData(&marker);
    added.SetExportData(nullptr);
    EXPECT_EQ(added.ExportData(), nullptr);
}

// In crossingWithNoCornerInside a vertical strip at column 1 and a horizontal strip at row 2 share
// only cell (1, 2) and no corner of either lies in the other, yet the strip is still discarded;
// touching edges share no cell and both stay. Dimensions only grow: in cellInsideWideRange they
// stay those of the discarded wide range, and in the unnormalised case, where right 0 is less than
// left 3, they remain those of the first range.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeDiscard,
    ::testing::ValuesIn(std::vector<DiscardCase> {
        {"cellInsideWideRange", {{0, 0, 3, 0}}, {2, 0, 2, 0}, {{2, 0, 2, 0}}, {0, 0, 3, 0}},
        {"crossingWithNoCornerInside", {{1, 0, 1, 4}}, {0, 2, 3, 2}, {{0, 2, 3, 2}}, {0, 0, 3, 4}},
        {"touchingRangesStay", {{0, 0, 1, 0}}, {2, 0, 3, 0}, {{0, 0, 1, 0}, {2, 0, 3, 0}}, {0, 0, 3, 0}},
        {"mergeOverSeveralCells",
         {{0, 0, 0, 0}, {1, 0, 1, 0}, {5, 5, 5, 5}, {3, 0, 3, 0}},
         {0, 0, 3, 0},
         {{5, 5, 5, 5}, {0, 0, 3, 0}},
         {0, 0, 5, 5}},
        {"orderOfTheRestKept",
         {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 2, 0}},
         {1, 0, 1, 1},
         {{0, 0, 0, 0}, {2, 0, 2, 0}, {1, 0, 1, 1}},
         {0, 0, 2, 1}},
        {"largeRangeFoundFromAnyCell",
         {{0, 0, 99, 99}},
         {99, 99, 100, 100},
         {{99, 99, 100, 100}},
         {0, 0, 100, 100}},
        {"cornerOnlyShared", {{0, 0, 2, 2}}, {2, 2, 4, 4}, {{2, 2, 4, 4}}, {0, 0, 4, 4}},
        {"unnormalisedOverlapsNothingHere",
         {{1, 0, 1, 0}},
         {3, 0, 0, 0},
         {{1, 0, 1, 0}, {3, 0, 0, 0}},
         {1, 0, 1, 0}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// Dimensions are a running bound of what was added: discarding the range spanning columns 2 to 6
// and rows 3 to 9 leaves them unchanged even though the one remaining range lies inside.
TEST(Ranges, DimensionsNeverShrink)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.GetRange(2, 3, 6, 9);
    sheet.GetRange(4, 4, 4, 4); // discards the only range
    EXPECT_EQ(sheet.GetRangesCount(), 1);
    EXPECT_EQ(sheet.Dimensions(), (CellRect {2, 3, 6, 9}));
}

// Two AddRange calls with the same unnormalised rectangle give two distinct ranges, and both
// FindRange and GetRange return the one added first.
TEST(Ranges, UnnormalisedRangesCanRepeatAndTheFirstIsFound)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    TvteXLSRange& first = sheet.AddRange(3, 0, 0, 0);
    TvteXLSRange& second = sheet.AddRange(3, 0, 0, 0);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(sheet.GetRangesCount(), 2);
    EXPECT_EQ(sheet.FindRange(3, 0, 0, 0), &first);
    EXPECT_EQ(&sheet.GetRange(3, 0, 0, 0), &first);
}

// Every normalised pair within a 4 x 4 area: the overlap test is "they share a cell".
TEST(RectOverRect, IsSharingACellForNormalisedRectangles)
{
    // Builds all 100 normalised rectangles with corners in 0..3 (10 column spans times 10 row
    // spans) and checks all 10,000 ordered pairs; ASSERT stops at the first mismatch so one fault
    // does not flood the output.
    std::vector<CellRect> rects;
    for (int l = 0; l < 4; ++l)
        for (int r = l; r < 4; ++r)
            for (int t = 0; t < 4; ++t)
                for (int b = t; b < 4; ++b)
                    rects.push_back({l, t, r, b});
    for (const CellRect& a : rects)
        for (const CellRect& b : rects) {
            const bool share =
                a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
            ASSERT_EQ(RectOverRect(a, b), share)
                << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b);
        }
}

struct RectCase {
    const char* name;
    CellRect a, b;
    bool overlap;
};

class RectOverRectRules : public ::testing::TestWithParam<RectCase> { };

// Each case is checked in both argument orders. For unnormalised rectangles the answer is not the
// share-a-cell test: in unnormalisedCornerInOther that test fails at once because left 3 exceeds
// right 0, yet the expected answer is true, while the same rectangle against itself must not
// overlap.
TEST_P(RectOverRectRules, FollowsTheFourRulesAsWritten)
{
    EXPECT_EQ(RectOverRect(GetParam().a, GetParam().b), GetParam().overlap);
    EXPECT_EQ(RectOverRect(GetParam().b, GetParam().a), GetParam().overlap);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectOverRectRules,
                         ::testing::ValuesIn(std::vector<RectCase> {
                             {"verticalCross", {1, 0, 1, 4}, {0, 2, 3, 2}, true},
                             {"touchingEdges", {0, 0, 1, 0}, {2, 0, 3, 0}, false},
                             {"unnormalisedItself", {3, 0, 0, 0}, {3, 0, 0, 0}, false},
                             {"unnormalisedCornerInOther", {3, 0, 0, 0}, {0, 0, 0, 0}, true},
                             {"unnormalisedStraddling", {3, 1, 0, 1}, {1, 0, 2, 2}, false},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// The model's range rules, one list walk per operation, as the reference for the index.
class PlainRanges {
public:
    // Position of the first rectangle equal to r, or -1; the first is what FindRange must return
    // when equal unnormalised rectangles repeat.
    int Find(const CellRect& r) const
    {
        for (std::size_t i = 0; i < places_.size(); ++i)
            if (places_[i] == r)
                return static_cast<int>(i);
        return -1;
    }
    // Removes every listed rectangle overlapping r, keeping the rest in their order, and appends r
    // last, the order PlacesOf must then show.
    void Add(const CellRect& r)
    {
        // The index advances only when nothing is erased, because erasing shifts the next
        // rectangle into position i.
        for (std::size_t i = 0; i < places_.size();)
            if (RectOverRect(places_[i], r))
                places_.erase(places_.begin() + static_cast<long>(i));
            else
                ++i;
        places_.push_back(r);
    }
    const std::vector<CellRect>& places() const { return places_; }

private:
    std::vector<CellRect> places_;
};

// Text "left,top,right,bottom", distinct for each rectangle; stored as a range's value, it lets
// the end of a test check that every range still holds the text of its own place.
std::string NameOf(const CellRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
        + std::to_string(r.Bottom);
}

TEST(Ranges, IndexAgreesWithAPlainListWalk)
{
    // A fixed seed makes every run draw the same 4000 rectangles, so a failure reproduces at the
    // same step.
    std::mt19937 random(20261212);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    PlainRanges plain;
    for (int step = 0; step < 4000; ++step) {
        CellRect r;
        r.Left = pick(-2, 40);
        r.Top = pick(-2, 40);
        const int shape = pick(0, 9);
        // Mostly cells, some merges, a few large and a few unnormalised rectangles.
        const int width = shape < 6 ? 0 : shape < 8 ? pick(1, 5) : pick(15, 30);
        const int height = shape < 6 ? 0 : shape < 8 ? pick(0, 3) : pick(-4, 20);
        r.Right = r.Left + (shape == 9 ? -width : width);
        r.Bottom = r.Top + height;
        const int expected = plain.Find(r);
        const TvteXLSRange* found = sheet.FindRange(r.Left, r.Top, r.Right, r.Bottom);
        // The index must agree with the list on whether r is present and, if so, on the position
        // that holds it.
        ASSERT_EQ(found == nullptr, expected < 0) << "step " << step;
        if (found) {
            ASSERT_EQ(found, &sheet.GetXLSRange(expected)) << "step " << step;
        }
        // The list changes only when r is new, mirroring GetRange, which returns an existing equal
        // range untouched.
        if (expected < 0)
            plain.Add(r);
        TvteXLSRange& range = sheet.GetRange(r.Left, r.Top, r.Right, r.Bottom);
        // A range made where a discarded one lived starts empty and unformatted.
        if (expected < 0) {
            ASSERT_TRUE(range.Value().IsEmpty()) << "step " << step;
            ASSERT_TRUE(range.HasDefaultFormat()) << "step " << step;
            range.SetValue(NameOf(r));
            // Wrap text gives some ranges non-default formatting, so a later range made where one
            // was discarded would fail HasDefaultFormat if formatting carried over.
            if (shape == 7)
                range.SetWrapText(true);
        }
        // The whole order is compared after every step, so a wrong discard or append fails at the
        // step that caused it.
        ASSERT_EQ(PlacesOf(sheet), plain.places()) << "step " << step;
    }
    // Every surviving range must still hold the name of its own place, so no value moved to
    // another range during discards.
    for (int i = 0; i < sheet.GetRangesCount(); ++i)
        ASSERT_EQ(sheet.GetXLSRange(i).Text(), NameOf(sheet.GetXLSRange(i).Place())) << "range " << i;
}

// The index files cells by row; rows far below or above a sheet's usual ones, and orders
// that make rows grow side by side (which moves and later packs the index's runs), must
// find every cell as a sheet filled row by row does.
struct FillOrderCase {
    const char* name;
    std::int32_t firstRow;
    int rows, columns;
    enum { RowByRow, ColumnByColumn, Backwards, Shuffled } order;
};

class IndexFillOrder : public ::testing::TestWithParam<FillOrderCase> { };

TEST_P(IndexFillOrder, FindsEveryCellAndDiscardsWhatAMergeCovers)
{
    const FillOrderCase& c = GetParam();
    std::vector<CellRect> cells;
    for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.columns; ++col)
            cells.push_back({col, c.firstRow + r, col, c.firstRow + r});
    // ColumnByColumn sorts stably by column, so rows stay ascending within each column; Backwards
    // reverses the row-major order; Shuffled uses its own fixed seed.
    if (c.order == FillOrderCase::ColumnByColumn)
        std::stable_sort(cells.begin(), cells.end(),
                         [](const CellRect& a, const CellRect& b) { return a.Left < b.Left; });
    else if (c.order == FillOrderCase::Backwards)
        std::reverse(cells.begin(), cells.end());
    else if (c.order == FillOrderCase::Shuffled)
        std::shuffle(cells.begin(), cells.end(), std::mt19937(20261213));

    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    for (const CellRect& r : cells)
        sheet.GetRange(r.Left, r.Top, r.Right, r.Bottom).SetValue(NameOf(r));
    // Single cells never overlap one another, so none is discarded and the count equals the number
    // of cells.
    ASSERT_EQ(sheet.GetRangesCount(), static_cast<int>(cells.size()));
    for (const CellRect& r : cells) {
        const TvteXLSRange* found = sheet.FindRange(r.Left, r.Top, r.Right, r.Bottom);
        ASSERT_NE(found, nullptr) << NameOf(r);
        ASSERT_EQ(found->Text(), NameOf(r));
    }
    // The column just right of the last and the row just below the last must hold nothing.
    EXPECT_EQ(sheet.FindRange(c.columns, c.firstRow, c.columns, c.firstRow), nullptr);
    EXPECT_EQ(sheet.FindRange(0, c.firstRow + c.rows, 0, c.firstRow + c.rows), nullptr);

    // A 3 x 3 merge in the middle replaces the nine cells it covers, and only them.
    const std::int32_t top = c.firstRow + c.rows / 2, left = c.columns / 2 - 1;
    // With 300 rows and 40 columns the merge covers columns 19 to 21 and rows 150 to 152: nine
    // cells go and one range comes, a net loss of 8. Its centre cell is then not found, while
    // column 22 beside it still is.
    sheet.GetRange(left, top, left + 2, top + 2).SetValue("merged");
    EXPECT_EQ(sheet.GetRangesCount(), static_cast<int>(cells.size()) - 8);
    EXPECT_EQ(sheet.FindRange(left + 1, top + 1, left + 1, top + 1), nullptr);
    ASSERT_NE(sheet.FindRange(left, top, left + 2, top + 2), nullptr);
    EXPECT_EQ(sheet.FindRange(left, top, left + 2, top + 2)->Text(), "merged");
    const CellRect beside {left + 3, top, left + 3, top};
    ASSERT_NE(sheet.FindRange(beside.Left, beside.Top, beside.Right, beside.Bottom), nullptr);
    EXPECT_EQ(sheet.FindRange(beside.Left, beside.Top, beside.Right, beside.Bottom)->Text(), NameOf(beside));
}

// acrossTheFarRowsBoundary runs rows 262094 to 262193, across 1 << 18 = 262144; negativeRows
// covers -150 to -51; lowestRows starts at the smallest int32 row and fills 20 columns.
INSTANTIATE_TEST_SUITE_P(Cases, IndexFillOrder,
                         ::testing::ValuesIn(std::vector<FillOrderCase> {
                             {"rowByRow", 0, 300, 40, FillOrderCase::RowByRow},
                             {"columnByColumn", 0, 300, 40, FillOrderCase::ColumnByColumn},
                             {"backwards", 0, 300, 40, FillOrderCase::Backwards},
                             {"shuffled", 0, 300, 40, FillOrderCase::Shuffled},
                             {"negativeRows", -150, 100, 40, FillOrderCase::ColumnByColumn},
                             {"acrossTheFarRowsBoundary", (1 << 18) - 50, 100, 40, FillOrderCase::Shuffled},
                             {"lowestRows", INT32_MIN, 60, 20, FillOrderCase::ColumnByColumn},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// The index's arrays start in the heap, move to a huge-page block and then grow it in
// place: every step keeps the values, and elements added after a shrink read as zeros.
TEST(LargeArray, KeepsValuesFromTheHeapThroughGrownBlocks)
{
    // Eight bytes per element, so the steps run from 80 bytes to 9.6 MB.
    struct Pair {
        std::uint32_t a, b;
    };
    LargeArray<Pair> array;
    const std::size_t steps[] = {10, 5000, 9000, 300000, 1200000}; // 80 B .. 9.6 MB
    std::size_t filled = 0;
    for (const std::size_t size : steps) {
        const std::size_t before = LargeBlock::MappedBytes();
        array.resize(size);
        // Elements added by resize must read zero before being written; each then holds i and its
        // bitwise complement, both cut to 32 bits, so an element landing in the wrong slot would
        // show.
        for (std::size_t i = filled; i < size; ++i) {
            ASSERT_EQ(array[i].a, 0u) << i;
            array[i] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(~i)};
        }
        filled = size;
        // A stride of 997 samples about 1200 elements at the largest size, keeping the check
        // cheap.
        for (std::size_t i = 0; i < size; i += 997)
            ASSERT_EQ(array[i].b, static_cast<std::uint32_t>(~i)) << "size " << size << " element " << i;
        // Once the bytes exceed what the heap serves, mapped memory must not fall and may rise by
        // at most twice the array's bytes plus one huge page, which would fail if old blocks piled
        // up.
        if (size * sizeof(Pair) > LargeBlock::kFromHeapAtMost) {
            EXPECT_GE(LargeBlock::MappedBytes(), before);
            EXPECT_LE(LargeBlock::MappedBytes() - before, 2 * size * sizeof(Pair) + LargeBlock::kHugePage)
                << "a grown block leaves no old run behind";
        }
    }
    // Shrinking to 100 and growing to 200 must clear what lay past the cut: element 100 held a =
    // 100 and element 199 held b = ~199 before, yet both must now read zero while element 99 keeps
    // its value.
    array.resize(100);
    array.resize(200);
    EXPECT_EQ(array[99].b, static_cast<std::uint32_t>(~99u));
    EXPECT_EQ(array[100].a, 0u);
    EXPECT_EQ(array[199].b, 0u);

    LargeArray<Pair> other;
    other.push_back({7, 8});
    // swap exchanges contents, so array now has one element and other the 200.
    array.swap(other);
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0].b, 8u);
    EXPECT_EQ(other.size(), 200u);
    const std::size_t mapped = LargeBlock::MappedBytes();
    // clear must give mapped bytes back, so the 200-element array is still backed by a mapped
    // block here.
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_LT(LargeBlock::MappedBytes(), mapped);
}

// ---- column and row records

TEST(Records, AddColGrowsLeftAndRightOnly)
{
    // AddCol changes only left and right: with no row yet top and bottom read -1, and AddRow(7)
    // then sets both to 7 instead of taking the minimum with -1.
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    sheet.AddCol(5);
    sheet.AddCol(2);
    EXPECT_EQ(sheet.Dimensions(), (CellRect {2, -1, 5, -1}));
    sheet.AddRow(7);
    EXPECT_EQ(sheet.Dimensions(), (CellRect {2, 7, 5, 7}));
}

TEST(Records, AddingTwiceGivesTwoRecordsAndLookupsFindTheFirst)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    // AddRow and AddCol always append, even for a number already present; FindRow, GetRow, FindCol
    // and GetCol return the first match, and GetCol on an absent number appends one, here at index
    // 2 after the two column 1 records.
    TvteXLSRow& first = sheet.AddRow(4);
    TvteXLSRow& second = sheet.AddRow(4);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(sheet.GetRowsCount(), 2);
    EXPECT_EQ(sheet.FindRow(4), &first);
    EXPECT_EQ(&sheet.GetRow(4), &first);
    EXPECT_EQ(&sheet.GetRowByIndex(1), &second);
    EXPECT_EQ(sheet.FindRow(3), nullptr);

    TvteXLSCol& col = sheet.AddCol(1);
    sheet.AddCol(1);
    EXPECT_EQ(sheet.FindCol(1), &col);
    EXPECT_EQ(&sheet.GetCol(1), &col);
    EXPECT_EQ(sheet.GetColsCount(), 2);
    TvteXLSCol& added = sheet.GetCol(9);
    EXPECT_EQ(&added, &sheet.GetColByIndex(2));
}

// ---- values

struct TextCase {
    const char* name;
    CellValue input;
    std::string stored;
};

class SetValueText : public ::testing::TestWithParam<TextCase> { };

TEST_P(SetValueText, StoresUtf8WithCrLfReducedToLf)
{
    TvteXLSWorkbook book;
    TvteXLSRange& range = book.AddSheet().GetRange(0, 0, 0, 0);
    range.SetValue(GetParam().input);
    ASSERT_TRUE(range.Value().Holds<std::string>());
    EXPECT_EQ(range.Value().Get<std::string>(), GetParam().stored);
}

// Only a CR directly followed by LF is dropped: "\r\r\n" keeps its first CR, and LF before CR or a
// trailing CR stay as they are; UTF-16 input is stored as UTF-8 under the same rule.
INSTANTIATE_TEST_SUITE_P(Cases, SetValueText,
                         ::testing::ValuesIn(std::vector<TextCase> {
                             {"crLfPair", "a\r\nb", "a\nb"},
                             {"loneCrAndLfStay", "a\rb\nc\n\rd", "a\rb\nc\n\rd"},
                             {"crBeforePair", "\r\r\n", "\r\n"},
                             {"trailingCr", "end\r", "end\r"},
                             {"sixteenBitText", u"x\r\ny \u20AC d\u00E9c.",
                              "x\ny \xE2\x82\xAC d\xC3\xA9"
                              "c."},
                             {"sixteenBitSurrogatePair", u"\U0001F3E0", "\xF0\x9F\x8F\xA0"},
                             {"emptyText", "", ""},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetValue, KeepsOtherKindsUnchanged)
{
    TvteXLSWorkbook book;
    TvteXLSRange& range = book.AddSheet().GetRange(0, 0, 0, 0);
    // Kinds other than text, such as currency and a 64-bit integer, are stored exactly as given.
    range.SetValue(CellCurrency {25000000});
    EXPECT_EQ(range.Value(), CellValue(CellCurrency {25000000}));
    range.SetValue(std::int64_t {1} << 40);
    EXPECT_EQ(range.Value(), CellValue(std::int64_t {1} << 40));
}

// Replaced texts are compacted away once they outweigh the live ones: every cell must
// still read its own text afterwards, through many compactions.
TEST(SetValue, ReplacingTextsManyTimesKeepsEveryCellsText)
{
    // A 64 KiB text in cell (1, 0) is replaced 200 times, leaving about 12.8 MB of replaced text
    // against far less live text, and cell (2, 0) alternates between text and a number. Round 199
    // is odd, so its last value is the number 298.5.
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    for (int r = 0; r < 100; ++r)
        sheet.GetRange(0, r, 0, r).SetValue("cell " + std::to_string(r));
    const std::string big(64 * 1024, 'b');
    for (int round = 0; round < 200; ++round) {
        sheet.GetRange(1, 0, 1, 0).SetValue(big + std::to_string(round));
        sheet.GetRange(2, 0, 2, 0).SetValue(round % 2 ? CellValue(round * 1.5) : CellValue("short"));
    }
    EXPECT_EQ(sheet.GetRange(1, 0, 1, 0).Text(), big + "199");
    EXPECT_EQ(sheet.GetRange(2, 0, 2, 0).Value(), CellValue(199 * 1.5));
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(sheet.GetRange(0, r, 0, r).Text(), "cell " + std::to_string(r));
}

// A cell keeps a text's length in 24 bits; a longer text keeps its full length elsewhere.
TEST(SetValue, KeepsATextBeyondSixteenMebibytes)
{
    TvteXLSWorkbook book;
    TvteXLSRange& range = book.AddSheet().GetRange(0, 0, 0, 0);
    // 2^24 + 3 bytes is past the 24-bit limit of 16777215; the last byte is set to 'y' so a text
    // cut to any shorter length would be caught.
    std::string text((std::size_t {1} << 24) + 3, 'x');
    text.back() = 'y';
    range.SetValue(text);
    EXPECT_EQ(range.Text().size(), text.size());
    EXPECT_EQ(range.Text().back(), 'y');
    range.SetValue(text.substr(0, (std::size_t {1} << 24) - 1)); // just below: the short form
    EXPECT_EQ(range.Text().size(), (std::size_t {1} << 24) - 1);
}

struct KindCase {
    const char* name;
    CellValue value;
    TvteCellDataType type;
    double number;
    std::string text;
};

class ValueKinds : public ::testing::TestWithParam<KindCase> { };

// Only unsigned 8-bit, signed 16- and 32-bit, float, double and currency values count as numbers;
// signed 8-bit, unsigned 16- and 32-bit and 64-bit integers, dates, booleans, null and empty are
// strings whose number reads 0.
TEST_P(ValueKinds, ClassifyAndConvert)
{
    TvteXLSWorkbook book;
    TvteXLSRange& range = book.AddSheet().GetRange(0, 0, 0, 0);
    range.SetValue(GetParam().value);
    EXPECT_EQ(range.GetCellDataType(), GetParam().type);
    EXPECT_EQ(range.Value().AsNumber(), GetParam().number);
    EXPECT_EQ(range.AsNumber(), GetParam().number); // what writers read, without a CellValue
    EXPECT_EQ(range.Value().AsText(), GetParam().text);
    EXPECT_EQ(range.Value(), GetParam().value); // kind and value kept exactly
}

// Currency holds ten-thousandths: 123456 reads 12.3456, 25000000 reads 2500 with no fraction in
// its text, -5 reads -0.0005. Doubles print in shortest round-trip form, so 0.1 + 0.2 shows 17
// significant digits, and a date with a half-day fraction gains a time of 12:00:00.
INSTANTIATE_TEST_SUITE_P(Cases, ValueKinds,
                         ::testing::ValuesIn(std::vector<KindCase> {
                             {"empty", CellValue(), vtecdtString, 0, ""},
                             {"int16", std::int16_t {-3}, vtecdtNumber, -3, "-3"},
                             {"int32", std::int32_t {2000000000}, vtecdtNumber, 2e9, "2000000000"},
                             {"float", 0.1f, vtecdtNumber, static_cast<double>(0.1f), "0.1"},
                             {"double", 1944.75, vtecdtNumber, 1944.75, "1944.75"},
                             {"doubleShortest", 0.1 + 0.2, vtecdtNumber, 0.1 + 0.2, "0.30000000000000004"},
                             {"currency", CellCurrency {123456}, vtecdtNumber, 12.3456, "12.3456"},
                             {"currencyWhole", CellCurrency {25000000}, vtecdtNumber, 2500, "2500"},
                             {"currencyNegativeFraction", CellCurrency {-5}, vtecdtNumber, -0.0005,
                              "-0.0005"},
                             {"uint8", std::uint8_t {200}, vtecdtNumber, 200, "200"},
                             {"text", "6.5%", vtecdtString, 0, "6.5%"},
                             {"date", CellDate {45000}, vtecdtString, 0, "2023-03-15"},
                             {"dateWithTime", CellDate {45000.5}, vtecdtString, 0, "2023-03-15 12:00:00"},
                             {"boolean", true, vtecdtString, 0, "True"},
                             {"null", CellNull {}, vtecdtString, 0, ""},
                             {"int8", std::int8_t {-1}, vtecdtString, 0, "-1"},
                             {"uint16", std::uint16_t {65535}, vtecdtString, 0, "65535"},
                             {"uint32", std::uint32_t {4000000000u}, vtecdtString, 0, "4000000000"},
                             {"int64", std::int64_t {-9000000000}, vtecdtString, 0, "-9000000000"},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- defaults

TEST(Defaults, PageSetup)
{
    TvteXLSWorkbook book;
    const TvteXLSPageSetup& p = book.AddSheet().PageSetup();
    EXPECT_EQ(p.PaperSize, vtexlPaperA4);
    // The stored ordinal of the A4 default is fixed as well as its name.
    EXPECT_EQ(static_cast<int>(p.PaperSize), 9);
    EXPECT_EQ(p.Zoom, 100);
    EXPECT_EQ(p.FirstPageNumber, 1);
    EXPECT_EQ(p.FitToPagesTall, 1);
    EXPECT_EQ(p.FitToPagesWide, 1);
    EXPECT_EQ(p.LeftMargin, 2.0);
    EXPECT_EQ(p.RightMargin, 2.0);
    EXPECT_EQ(p.TopMargin, 2.5);
    EXPECT_EQ(p.BottomMargin, 2.5);
    EXPECT_EQ(p.HeaderMargin, 0.0);
    EXPECT_EQ(p.FooterMargin, 0.0);
    EXPECT_EQ(p.Copies, 0);
    EXPECT_EQ(p.Order, vtexlDownThenOver);
    EXPECT_EQ(p.Orientation, vtexlPortrait);
    EXPECT_FALSE(p.BlackAndWhite || p.CenterHorizontally || p.CenterVertically || p.Draft || p.PrintGridLines
                 || p.PrintHeaders || p.PrintNotes);
    for (const std::string* text :
         {&p.LeftHeader, &p.CenterHeader, &p.RightHeader, &p.LeftFooter, &p.CenterFooter, &p.RightFooter})
        EXPECT_EQ(*text, "");
}

TEST(Defaults, RowColumnRangeAndBorders)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    EXPECT_EQ(sheet.AddRow(0).Height, 255);
    EXPECT_EQ(sheet.AddCol(0).Width, 2048);

    const TvteXLSRange& range = sheet.GetRange(1, 1, 1, 1);
    EXPECT_EQ(range.Font().Name, "Arial");
    EXPECT_EQ(range.Font().Size, 10);
    EXPECT_EQ(range.Font().Color, 0u);
    EXPECT_TRUE(range.Font().Style.Empty());
    EXPECT_EQ(range.Font().Charset, 1);
    EXPECT_EQ(range.Font().Pitch, CellFontPitch::Default);
    EXPECT_EQ(range.HorizontalAlignment(), vtexlHAlignGeneral);
    EXPECT_EQ(range.VerticalAlignment(), vtexlVAlignBottom);
    EXPECT_FALSE(range.WrapText());
    EXPECT_EQ(range.Rotation(), 0);
    EXPECT_EQ(range.Format(), "");
    EXPECT_TRUE(range.Value().IsEmpty());
    EXPECT_EQ(range.FillPattern(), vtefpNone);
    EXPECT_EQ(range.ForegroundFillPatternColor(), 0u);
    EXPECT_EQ(range.BackgroundFillPatternColor(), 0u);
    EXPECT_EQ(range.ExportData(), nullptr);
    // The loop walks ordinals from diagonal down to edge top, so it relies on the border types in
    // between being consecutive.
    for (int type = vtexlDiagonalDown; type <= vtexlEdgeTop; ++type) {
        const TvteXLSBorder& border = range.Borders().GetItem(static_cast<TvteXLSBorderType>(type));
        EXPECT_EQ(border.Color, 0u);
        EXPECT_EQ(border.LineStyle, vtelsNone);
        EXPECT_EQ(border.Weight, vtexlHairline);
    }
}

TEST(Ranges, FormattingOfOneRangeLeavesTheOthersAlone)
{
    TvteXLSWorkbook book;
    TvteXLSWorksheet& sheet = book.AddSheet();
    TvteXLSRange& a = sheet.GetRange(0, 0, 0, 0);
    TvteXLSRange& b = sheet.GetRange(1, 0, 1, 0);
    a.Font().Style.Include(CellFontStyle::Bold);
    a.Borders().GetItem(vtexlEdgeTop).LineStyle = vtelsThin;
    a.SetHorizontalAlignment(vtexlHAlignRight);
    EXPECT_TRUE(a.Font().Style.Contains(CellFontStyle::Bold));
    // std::as_const reads b through the const accessors, so checking b does not go through the
    // mutable accessors used to format a.
    EXPECT_FALSE(std::as_const(b).Font().Style.Contains(CellFontStyle::Bold));
    EXPECT_EQ(std::as_const(b).Borders().GetItem(vtexlEdgeTop).LineStyle, vtelsNone);
    EXPECT_EQ(b.HorizontalAlignment(), vtexlHAlignGeneral);
}

TEST(Enumerations, OrdinalsTheWritersRelyOn)
{
    // The test fixes these ordinals, so adding or reordering enumerators ahead of them fails here;
    // the paper size type must also stay one byte.
    EXPECT_EQ(vtelsSlantedDashDot, 13);
    EXPECT_EQ(vtexlEdgeTop, 5);
    EXPECT_EQ(vtexlHAlignCenterAcrossSelection, 6);
    EXPECT_EQ(vtefpSolid, 17);
    EXPECT_EQ(vtefpVertical, 19);
    EXPECT_EQ(vtexlPaperEnvelopeInvite, 47);
    EXPECT_EQ(vtexlPaperLetterExtra, 48);
    EXPECT_EQ(vtexlPaperA3ExtraTransverse, 66);
    EXPECT_EQ(sizeof(TvteXLSPaperSizeType), 1u);
}

} // namespace
} // namespace fendrel
