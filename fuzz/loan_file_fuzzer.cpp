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
    std::string written;
    try {
        written = fendrel::LoanFileText(document);
    } catch (const fendrel::Error& error) {
        // Only a loan too large for its file may be refused: short texts ("5") are written
        // in full ("5.00"). Any other value that was read is written.
        if (std::string_view(error.what()).find("larger than 1 MiB") == std::string_view::npos)
            std::abort();
        return 0;
    }
    const fendrel::LoanDocument again = fendrel::ParseLoanFileText(written, "again.fendrel");
    if (!(again == document) || fendrel::LoanFileText(again) != written)
        std::abort();
    return 0;
}
