// The loan file reader: it either refuses a text with fendrel::Error or gives a loan whose
// file, read again, is the same loan, and whose second file is the first one byte for byte.
#include "Error.h"
#include "LoanFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fendrel::LoanDocument document;
    try {
        document = fendrel::ParseLoanFileText(text, "fuzz.fendrel");
    } catch (const fendrel::Error&) {
        return 0;
    }
    const std::string written = fendrel::LoanFileText(document);
    const fendrel::LoanDocument again = fendrel::ParseLoanFileText(written, "again.fendrel");
    if (!(again == document) || fendrel::LoanFileText(again) != written)
        std::abort();
    return 0;
}
