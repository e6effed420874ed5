#include "CsvReport.h"

#include "DisplayFormat.h"

#include <cstdio>

namespace fendrel {
namespace {

RegionalSettings PlainNumbers()
{
    // Whatever the locale: ASCII digits, "." and a leading "-", no symbol, no grouping.
    RegionalSettings settings;
    settings.positiveCurrencyPattern = "#";
    settings.negativeCurrencyPattern = "-#";
    settings.currencySymbol.clear();
    settings.thousandSeparator.clear();
    settings.primaryGroupSize = 0;
    return settings;
}

std::string IsoDate(const Date& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

} // namespace

std::string CsvReport(const AmortizationSchedule& schedule)
{
    const RegionalSettings plain = PlainNumbers();
    std::string out = "period,date,interest,principal,tax,pmi,balance,"
                      "cumulative_interest,cumulative_principal,cumulative_paid,extra,rate\r\n";
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        const ScheduleRow& row = schedule.rows[i];
        out += std::to_string(row.period) + ',' + IsoDate(row.date);
        for (const Extended value :
             {row.interest, row.principal, row.tax, row.pmi, row.balance, schedule.cumulativeInterest[i],
              schedule.cumulativePrincipal[i], schedule.cumulativePaid[i], row.extra})
            out += ',' + FormatMoney(value, plain);
        out += ',' + RateText(row.annualRatePercent);
        out += "\r\n";
    }
    return out;
}

} // namespace fendrel
