// The option parser of fendrel-report: one argument per input line. Whatever it is given, it
// either returns options it can stand behind or throws a one-line message free of control
// characters.
#include "CliOptions.h"
#include "UsageError.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        arguments.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    try {
        const fendrel::CliOptions options = fendrel::ParseCliOptions(arguments, {2026, 12, 12});
        if (options.showHelp || options.showVersion)
            return 0;
        for (const std::string* path : {&options.xlsPath, &options.htmlPath})
            Check(!path->starts_with("--"));
        Check(!(options.xlsPath == "-" && options.htmlPath == "-"));
        Check(options.loan.termYears >= 1 && options.loan.termYears <= 50);
        Check(options.loan.amount >= 0);
        const fendrel::LoanCosts& costs = options.loan.costs;
        Check(costs.points >= 0 && costs.points <= fendrel::kMaxPoints);
        Check(costs.lenderFees >= 0 && costs.otherCosts >= 0);
    } catch (const fendrel::UsageError& error) {
        for (const char c : std::string(error.what()))
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    return 0;
}
