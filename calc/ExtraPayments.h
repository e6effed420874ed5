#pragma once

#include "Date.h"

#include <cstdint>
#include <vector>

namespace fendrel {

// A payment made once, in the period whose date has this month and year.
struct OneTimePayment {
    int year = 1;
    int month = 1;           // 1..12
    std::int64_t amount = 0; // ten-thousandths of the currency unit

    friend bool operator==(const OneTimePayment&, const OneTimePayment&) = default;
};

// When PMI ends once a home value is given, as the Homeowners Protection Act (12 U.S.C. 4902)
// names its rules. Either way it ends at the middle of the term at the latest ("final
// termination").
enum class PmiTermination {
    // "Automatic termination": the original schedule's balance reaches 78 % of the value;
    // extra payments do not move it.
    Automatic,
    // "Borrower requested cancellation": the balance actually owed, extras paid, reaches
    // 80 % of the value.
    BorrowerRequested,
};

// What the borrower pays on top of the level payment, and the home value that ends PMI.
// Amounts are ten-thousandths of the currency unit, like the loan amount; zero means none.
struct ExtraPayments {
    std::int64_t monthly = 0;
    std::int64_t yearly = 0;
    int yearlyMonth = 0; // 1..12; 0 pays the yearly extra in the start date's month
    std::vector<OneTimePayment> oneTime;
    std::int64_t homeValue = 0; // 0: not given, PMI is charged every period
    PmiTermination pmiEnds = PmiTermination::Automatic;

    // At least one extra amount is greater than zero.
    bool AnyExtra() const;
    // Extras or a home value: the schedule is no longer the plain level one.
    bool Used() const { return AnyExtra() || homeValue > 0; }

    // The extra due in the period dated `date`, in ten-thousandths: the monthly extra, the
    // yearly one in its month, and every one-time payment of that month and year. The sum
    // stops at the largest count rather than overflow; no balance comes near it.
    std::int64_t DueIn(const Date& date, int startMonth) const;

    friend bool operator==(const ExtraPayments&, const ExtraPayments&) = default;
};

// The yearly extra's month: its own, or the start date's when none was chosen.
int YearlyExtraMonth(const ExtraPayments& extras, int startMonth);

} // namespace fendrel
