#include "AprEquation.h"

#include "Error.h"

#include <algorithm>
#include <cmath>

namespace fendrel {
namespace {

// Payments count positive and advances negative, so the equation reads g(i) = 0.
struct Term {
    Extended amount;
    int periods;
    Extended fraction;
};

// g(i) and its slope, with every discount factor built by running products of 1 / (1 + i):
// a power per term would cost most of the solve.
struct Value {
    Extended g = 0;
    Extended slope = 0;
};

Value Evaluate(const std::vector<Term>& terms, Extended rate)
{
    const Extended v = 1 / (1 + rate);
    Extended power = 1;
    int at = 0;
    Extended lastFraction = 0;
    Extended fractionFactor = 1;
    Value value;
    for (const Term& term : terms) {
        for (; at < term.periods; ++at)
            power = power * v;
        if (term.fraction != lastFraction) {
            lastFraction = term.fraction;
            fractionFactor = 1 / (1 + term.fraction * rate);
        }
        const Extended present = term.amount * power * fractionFactor;
        value.g = value.g + present;
        value.slope = value.slope - present * (term.fraction * fractionFactor + term.periods * v);
    }
    return value;
}

[[noreturn]] void NoRate()
{
    throw Error("The annual percentage rate cannot be computed for these payments.");
}

std::vector<Term> TermsOf(const std::vector<AprFlow>& advances, const std::vector<AprFlow>& payments)
{
    std::vector<Term> terms;
    terms.reserve(advances.size() + payments.size());
    Extended advanced = 0;
    Extended paid = 0;
    for (const AprFlow& flow : advances) {
        if (flow.periods < 0 || !(flow.fraction >= 0 && flow.fraction < 1) || flow.amount < 0)
            NoRate();
        terms.push_back({-flow.amount, flow.periods, flow.fraction});
        advanced = advanced + flow.amount;
    }
    for (const AprFlow& flow : payments) {
        if (flow.periods < 0 || !(flow.fraction >= 0 && flow.fraction < 1) || flow.amount < 0)
            NoRate();
        terms.push_back({flow.amount, flow.periods, flow.fraction});
        paid = paid + flow.amount;
    }
    if (!(advanced > 0) || !(paid > 0))
        NoRate();
    std::stable_sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) {
        return a.periods < b.periods || (a.periods == b.periods && a.fraction < b.fraction);
    });
    return terms;
}

} // namespace

Extended SolveUnitPeriodRate(const std::vector<AprFlow>& advances, const std::vector<AprFlow>& payments)
{
    const std::vector<Term> terms = TermsOf(advances, payments);
    // The bracket [low, high] keeps g(low) > 0 > g(high).
    Value atZero = Evaluate(terms, 0);
    if (atZero.g == 0)
        return 0;
    Extended low = 0;
    Extended high = 0;
    Extended rate = 0;
    Value value = atZero;
    if (atZero.g > 0) {
        high = 0.01L;
        for (Value v = Evaluate(terms, high); v.g > 0; v = Evaluate(terms, high)) {
            low = high;
            value = v;
            rate = high;
            high = high * 2;
            if (high > 1e6L)
                NoRate();
        }
    } else {
        low = -0.5L;
        for (Value v = Evaluate(terms, low); v.g < 0; v = Evaluate(terms, low)) {
            high = low;
            low = -1 + (1 + low) / 2;
            if (1 + low < 1e-12L)
                NoRate();
        }
        rate = low;
        value = Evaluate(terms, low);
    }
    // Newton steps from the end where g > 0; a step that leaves the bracket bisects instead.
    for (int i = 0; i < 200; ++i) {
        Extended next = value.slope < 0 ? rate - value.g / value.slope : low;
        if (!(next > low && next < high))
            next = low + (high - low) / 2;
        const Extended step = next - rate;
        rate = next;
        if (std::fabs(step) < 1e-15L || high - low < 1e-15L)
            return rate;
        value = Evaluate(terms, rate);
        if (value.g == 0)
            return rate;
        if (value.g > 0)
            low = rate;
        else
            high = rate;
    }
    return rate;
}

Extended AnnualPercentageRate(const std::vector<AprFlow>& advances, const std::vector<AprFlow>& payments,
                              int unitPeriodsPerYear)
{
    return SolveUnitPeriodRate(advances, payments) * unitPeriodsPerYear * 100;
}

} // namespace fendrel
