#include "TextReport.h"

#include "DisplayWidth.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace fendrel {
namespace {

std::string Aligned(std::string_view text, std::size_t width, ColumnAlignment alignment)
{
    const std::size_t room = width - std::min(width, DisplayWidth(text));
    std::size_t before = 0;
    if (alignment == ColumnAlignment::Right)
        before = room;
    else if (alignment == ColumnAlignment::Center)
        before = room / 2;
    std::string line(before, ' ');
    line += text;
    line.append(room - before, ' ');
    return line;
}

void AppendSummary(const LoanViewModel& model, std::string& out)
{
    std::vector<CaptionedText> lines(model.summary().begin(), model.summary().end());
    lines.insert(lines.end(), model.extraSummary().begin(), model.extraSummary().end());
    lines.insert(lines.end(), model.costSummary().begin(), model.costSummary().end());
    std::size_t width = 0;
    for (const CaptionedText& line : lines)
        width = std::max(width, DisplayWidth(line.caption));
    for (const CaptionedText& line : lines)
        out += Aligned(line.caption, width + 1, ColumnAlignment::Left) + line.text + '\n';
}

// Each visible column as wide as its widest text, two spaces between columns.
void AppendSchedule(const LoanViewModel& model, std::string& out)
{
    const auto& columns = ScheduleColumns();
    std::vector<int> visible;
    std::vector<std::size_t> widths;
    for (int c = 0; c < kScheduleColumnCount; ++c) {
        if (!model.columnVisible(c))
            continue;
        std::size_t width = DisplayWidth(columns[static_cast<std::size_t>(c)].header);
        for (int row = 0; row < model.rowCount(); ++row)
            width = std::max(width, DisplayWidth(model.cellText(row, c)));
        visible.push_back(c);
        widths.push_back(width);
    }
    auto appendLine = [&](auto textOf) {
        std::string line;
        for (std::size_t i = 0; i < visible.size(); ++i) {
            const ColumnAlignment alignment = columns[static_cast<std::size_t>(visible[i])].alignment;
            line += (i == 0 ? "" : "  ") + Aligned(textOf(visible[i]), widths[i], alignment);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + '\n';
    };
    appendLine([&](int c) { return std::string_view(columns[static_cast<std::size_t>(c)].header); });
    for (int row = 0; row < model.rowCount(); ++row)
        appendLine([&](int c) { return std::string_view(model.cellText(row, c)); });
}

} // namespace

std::string TextReport(const LoanViewModel& model)
{
    std::string out;
    AppendSummary(model, out);
    out += '\n';
    AppendSchedule(model, out);
    return out;
}

} // namespace fendrel
