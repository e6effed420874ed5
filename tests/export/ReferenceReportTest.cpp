// The report files of the defaults (en-US conventions, a fixed start date) pinned byte for
// byte, so that any change to what the writers produce is seen. After an intended change,
// regenerate the references with
//     FENDREL_UPDATE_REFERENCE_REPORTS=1 build/tests/export/test_report_builder --gtest_filter='*ReferenceReport*'
// and review the difference of the text files before committing them.
#include "ReaderSupport.h"
#include "ReportBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace fendrel;
using namespace fendrel::testing_support;

namespace {

const std::string kReferenceFolder = std::string(FENDREL_SOURCE_DIR) + "/tests/export/fixtures/reference/";

// The workbook is kept as a hex dump, 32 bytes a line, so the repository holds text only.
std::string HexDump(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2 + bytes.size() / 32 + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
        if (i % 32 == 31 || i + 1 == bytes.size())
            text += '\n';
    }
    return text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct ReferenceCase {
    const char* name;
    ReportKind kind;
    const char* reference;
    bool hexDump;
};

class ReferenceReport : public testing::TestWithParam<ReferenceCase> { };

TEST_P(ReferenceReport, DefaultsAreByteIdenticalToTheReference)
{
    const ReferenceCase& c = GetParam();
    const LoanViewModel model(inputs::Defaults(Date {2026, 12, 12}), RegionalSettings {});
    ReportSource source;
    source.viewModel = &model;
    source.gridColumns = DefaultReportGridColumns();
    TempFolder dir;
    const std::string path = dir.File(ReportFileName(c.kind));
    WriteReport(source, c.kind, path);

    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    const std::string actual = c.hexDump ? HexDump(bytes) : std::string(bytes.begin(), bytes.end());
    const std::string referencePath = kReferenceFolder + c.reference;
    if (std::getenv("FENDREL_UPDATE_REFERENCE_REPORTS") != nullptr) {
        WriteText(referencePath, actual);
        GTEST_SKIP() << "rewrote " << c.reference;
    }
    const std::string expected = ReadText(referencePath);
    ASSERT_FALSE(expected.empty()) << "missing reference " << referencePath;
    if (actual != expected) {
        WriteText(referencePath + ".actual", actual);
        FAIL() << c.reference << " differs from the written report (" << bytes.size()
               << " bytes); the actual text is kept in " << referencePath << ".actual";
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, ReferenceReport,
                         testing::Values(ReferenceCase {"Excel", ReportKind::Excel, "Report.xls.hex", true},
                                         ReferenceCase {"Html", ReportKind::Html, "Report.html", false}),
                         [](const testing::TestParamInfo<ReferenceCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
