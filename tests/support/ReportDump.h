#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fendrel::testing_support {

// report_dump.py's output: "row col|cell" lines by place, other lines in order.
inline std::map<std::string, std::string> CellsOf(const std::string& dump, std::vector<std::string>& other)
{
    std::map<std::string, std::string> cells;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        const auto bar = line.find('|');
        if (bar == std::string::npos)
            other.push_back(line);
        else
            cells[line.substr(0, bar)] = line.substr(bar + 1);
    }
    return cells;
}

} // namespace fendrel::testing_support
