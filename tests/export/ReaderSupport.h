#pragma once

// Helpers for tests that check written files with independent readers (python3-olefile,
// python3-xlrd, LibreOffice): a scratch folder and a way to run a reader and keep its output.

#include "TempFolder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fendrel::testing_support {

using fendrel::test::TempFolder;

struct CommandResult {
    int status = -1;
    std::string output; // stdout and stderr together
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    if (!pipe)
        return result;
    std::array<char, 4096> buffer {};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        result.output.append(buffer.data(), n);
    result.status = ::pclose(pipe.release());
    return result;
}

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs one of the python scripts kept beside these tests.
inline CommandResult RunPythonScript(const std::string& script, const std::vector<std::string>& args)
{
    std::string command = Quoted(FENDREL_READER_PYTHON) + " "
        + Quoted(std::string(FENDREL_SOURCE_DIR) + "/tests/export/" + script);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    return RunCommand(command);
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace fendrel::testing_support
