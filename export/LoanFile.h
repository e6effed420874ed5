#pragma once

#include "LoanDocument.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace fendrel {

// The loan file (".fendrel"): UTF-8 JSON, an object with sorted keys and two-space indent
// so that two versions of a loan diff well; a loan that would pass kLoanFileMaxBytes so
// has each entry of its lists on one line. A key given twice in one object is refused. Every amount and percentage is a decimal text
// ("250000.00", "6.125"), never a binary number, so a loan reads back exactly as it was.
//
//   {"format": "fendrel-loan", "version": 1, "name", "notes", "amount", "rate",
//    "start": "YYYY-MM-DD", "term_years", "property_tax_percent", "pmi_percent",
//    "extra": {"monthly", "yearly", "yearly_month", "one_time": [{"month": "YYYY-MM",
//    "amount"}]}, "home_value", "pmi_ends": "auto" | "request",
//    "costs": {"points", "lender_fees", "other_costs"},
//    "rate_changes": [{"month": "YYYY-MM", "rate"}],
//    "adjustable_rate": {"fixed_years", "adjust_every_months", "assumed_rate", "worst_case",
//                        "first_cap", "periodic_cap", "lifetime_cap"}}
//
// A reader ignores keys it does not know, so a later version may add some without breaking
// an earlier reader that meets a file of the same version (the rate changes came so).
//
// Version 2 made the adjustable-rate preset an input: its steps are expanded from the loan's
// rate, start and term, and "rate_changes" holds only the loan's own entries. A loan with a
// preset is written as version 2, so that an earlier Fendrel refuses it rather than drop
// its steps; any other loan as version 1. Version 1 kept the preset as the dialog's last
// settings beside the changes it had filled in: reading one, the entries equal to the
// preset's expansion from the file's own rate, start and term are that stored copy and are
// dropped (the preset expands again); any other entry stays as the loan's own.
inline constexpr std::string_view kLoanFileFormat = "fendrel-loan";
inline constexpr int kLoanFileVersion = 2; // the newest this reader reads
inline constexpr int kLoanFileVersionWithoutPreset = 1;
inline constexpr std::size_t kLoanFileMaxBytes = 1024 * 1024;
// The decimals a loan file keeps of a percentage (rate, property tax, PMI): as the inputs.
inline constexpr int kLoanFilePercentDecimals = inputs::kPercentDecimals;
inline constexpr std::string_view kLoanFileExtension = ".fendrel";

// Reads the loan file at `path`. Throws fendrel::Error naming the file (and the key, or the
// line and column of a syntax error) when it cannot be read, is larger than 1 MiB, is no
// regular file, is not a loan file or holds a value the inputs would not take; a file of a
// newer version says "This loan was saved by a newer Fendrel". Never blocks on a FIFO.
LoanDocument ReadLoanFile(const std::string& path);
// The same, naming the file `shownName` in the messages (the command line cuts a long path).
LoanDocument ReadLoanFile(const std::string& path, std::string_view shownName);

// The same for a file's text; `fileName` only names the file in the messages.
LoanDocument ParseLoanFileText(std::string_view text, std::string_view fileName);

// The file's text for `document`, ending in a newline. Throws fendrel::Error when a value
// cannot be kept exactly (a percentage with more than four decimals) or would not be read
// back (out of the inputs' limits, or a file larger than kLoanFileMaxBytes).
std::string LoanFileText(const LoanDocument& document);

// Writes the loan file through AtomicFile: the earlier file stays whole until the new one
// is complete and on the disk, a symbolic link keeps pointing to the file it names, a file
// with several names keeps them, and a read-only file is refused ("<path> is read-only").
void WriteLoanFile(const LoanDocument& document, const std::string& path);

} // namespace fendrel
