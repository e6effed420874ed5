#include "ExtraPayments.h"

#include <limits>

namespace fendrel {
namespace {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    return a > kMax - b ? kMax : a + b;
}

} // namespace

bool ExtraPayments::AnyExtra() const
{
    if (monthly > 0 || yearly > 0)
        return true;
    for (const OneTimePayment& payment : oneTime)
        if (payment.amount > 0)
            return true;
    return false;
}

std::int64_t ExtraPayments::DueIn(const Date& date, int startMonth) const
{
    std::int64_t due = monthly;
    if (date.month == YearlyExtraMonth(*this, startMonth))
        due = SaturatingAdd(due, yearly);
    for (const OneTimePayment& payment : oneTime)
        if (payment.year == date.year && payment.month == date.month)
            due = SaturatingAdd(due, payment.amount);
    return due;
}

int YearlyExtraMonth(const ExtraPayments& extras, int startMonth)
{
    return extras.yearlyMonth == 0 ? startMonth : extras.yearlyMonth;
}

} // namespace fendrel
