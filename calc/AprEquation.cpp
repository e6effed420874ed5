#include "AprEquation.h"

#include "Error.h"

#include <algorithm>
#include <cmath>

namespace fendrel {
namespace {

// g(i) = the payments' present value − the advances', its slope and its curvature.
template <typename Real>
struct Value {
    Real g = 0;
    Real slope = 0;
    Real curvature = 0; // without the odd days' share: it only speeds the steps up
};

// A flow with its amount and odd days in the precision of a search.
template <typename Real>
struct FlowIn {
    Real amount;
    Real fraction;
    int periods;
};

// Adds `sign` × the present value of flows in time order to `value`, with every discount
// factor built by running products of 1 / (1 + i): a power per flow would cost most of the
// solve. The slope's share is −Σ present × (periods / (1 + i) + fraction / (1 + fraction × i)),
// the curvature's Σ present × periods × (periods + 1) / (1 + i)²; the common powers of
// 1 / (1 + i) join once at the end.
template <typename Real, bool OddDays, typename Flows>
void Accumulate(const Flows& flows, Real rate, Real sign, Value<Real>& value)
{
    const Real v = 1 / (1 + rate);
    Real power = 1;
    int at = 0;
    Real lastFraction = 0;
    Real fractionFactor = 1; // 1 / (1 + fraction × i)
    Real oddSlope = 0;       // fraction / (1 + fraction × i)
    Real sum = 0;
    Real byPeriods = 0;
    Real byFraction = 0;
    Real byCurve = 0;
    for (const auto& flow : flows) {
        for (; at < flow.periods; ++at)
            power = power * v;
        Real present = static_cast<Real>(flow.amount) * power;
        if constexpr (OddDays) {
            const auto fraction = static_cast<Real>(flow.fraction);
            if (fraction != lastFraction) {
                lastFraction = fraction;
                fractionFactor = 1 / (1 + fraction * rate);
                oddSlope = fraction * fractionFactor;
            }
            present = present * fractionFactor;
            byFraction = byFraction + present * oddSlope;
        }
        const Real time = flow.periods;
        sum = sum + present;
        byPeriods = byPeriods + present * time;
        byCurve = byCurve + present * (time * (time + 1));
    }
    value.g = value.g + sign * sum;
    value.slope = value.slope - sign * (byPeriods * v + byFraction);
    value.curvature = value.curvature + sign * (byCurve * v * v);
}

// The equation over advances and payments, each list in time order.
template <typename Real, typename Flows>
struct Equation {
    const Flows& advances;
    const Flows& payments;
    bool oddDays;

    Value<Real> operator()(Real rate) const
    {
        Value<Real> value;
        if (oddDays) {
            Accumulate<Real, true>(payments, rate, Real(1), value);
            Accumulate<Real, true>(advances, rate, Real(-1), value);
        } else {
            Accumulate<Real, false>(payments, rate, Real(1), value);
            Accumulate<Real, false>(advances, rate, Real(-1), value);
        }
        return value;
    }
};

[[noreturn]] void NoRate()
{
    throw Error("The annual percentage rate cannot be computed for these payments.");
}

bool Earlier(const AprFlow& a, const AprFlow& b)
{
    return a.periods < b.periods || (a.periods == b.periods && a.fraction < b.fraction);
}

// The flows checked, and in time order: a list given in order is used as it is.
struct Checked {
    const std::vector<AprFlow>* flows;
    std::vector<AprFlow> sorted;
    bool oddDays = false;

    explicit Checked(const std::vector<AprFlow>& given)
        : flows(&given)
    {
        Extended total = 0;
        for (const AprFlow& flow : given) {
            if (flow.periods < 0 || !(flow.fraction >= 0 && flow.fraction < 1) || !(flow.amount >= 0))
                NoRate();
            total = total + flow.amount;
            oddDays = oddDays || flow.fraction != 0;
        }
        if (!(total > 0))
            NoRate();
        if (!std::is_sorted(given.begin(), given.end(), Earlier)) {
            sorted = given;
            std::stable_sort(sorted.begin(), sorted.end(), Earlier);
            flows = &sorted;
        }
    }

    std::vector<FlowIn<double>> InDouble() const
    {
        std::vector<FlowIn<double>> out;
        out.reserve(flows->size());
        for (const AprFlow& flow : *flows)
            out.push_back(
                {static_cast<double>(flow.amount), static_cast<double>(flow.fraction), flow.periods});
        return out;
    }
};

// The root to within `tolerance`: a bracket [low, high] with g(low) > 0 > g(high), found
// from 0 outwards, then Halley's steps (Newton's corrected by the curvature, cubic near the
// root) from the end just evaluated; a step that leaves the bracket bisects instead. Once a
// step is below the tolerance the next would change the rate by far less, so it is not taken.
template <typename Real, typename Evaluate>
Real SolveIn(const Evaluate& evaluate, Real tolerance)
{
    const Value<Real> atZero = evaluate(Real(0));
    if (atZero.g == 0)
        return 0;
    Real low = 0;
    Real high = 0;
    Real rate = 0;
    Value<Real> value = atZero;
    if (atZero.g > 0) {
        for (high = Real(0.01);; high = high * 2) {
            if (high > Real(1e6))
                NoRate();
            rate = high;
            value = evaluate(high);
            if (value.g <= 0)
                break;
            low = high;
        }
    } else {
        for (low = Real(-0.5);; low = -1 + (1 + low) / 2) {
            if (1 + low < Real(1e-12))
                NoRate();
            rate = low;
            value = evaluate(low);
            if (value.g >= 0)
                break;
            high = low;
        }
    }
    for (int i = 0; i < 200 && value.g != 0; ++i) {
        const Real denominator = 2 * value.slope * value.slope - value.g * value.curvature;
        Real next = low;
        if (value.slope < 0)
            next = denominator > 0 ? rate - 2 * value.g * value.slope / denominator
                                   : rate - value.g / value.slope;
        if (!(next > low && next < high))
            next = low + (high - low) / 2;
        const Real step = next - rate;
        rate = next;
        if (std::fabs(step) < tolerance || high - low < tolerance)
            break;
        value = evaluate(rate);
        if (value.g > 0)
            low = rate;
        else
            high = rate;
    }
    return rate;
}

} // namespace

// The search runs in double, whose registers hold every sum of the loop; the extended
// equation then takes one Newton step from its root, which leaves the rate as exact as the
// extended sums allow. Should that step not be tiny, the search runs again in extended.
Extended SolveUnitPeriodRate(const std::vector<AprFlow>& advances, const std::vector<AprFlow>& payments)
{
    const Checked advanced(advances);
    const Checked paid(payments);
    const bool oddDays = advanced.oddDays || paid.oddDays;
    const std::vector<FlowIn<double>> fastAdvances = advanced.InDouble();
    const std::vector<FlowIn<double>> fastPayments = paid.InDouble();
    const Equation<double, std::vector<FlowIn<double>>> fast {fastAdvances, fastPayments, oddDays};
    const Equation<Extended, std::vector<AprFlow>> exact {*advanced.flows, *paid.flows, oddDays};

    const Extended rate = SolveIn<double>(fast, 1e-13);
    const Value<Extended> value = exact(rate);
    if (value.g == 0)
        return rate;
    if (value.slope < 0) {
        const Extended step = value.g / value.slope;
        if (std::fabs(step) < 1e-9L && 1 + (rate - step) > 0)
            return rate - step;
    }
    return SolveIn<Extended>(exact, 1e-15L);
}

Extended AnnualPercentageRate(Extended unitPeriodRate, int unitPeriodsPerYear)
{
    return unitPeriodRate * unitPeriodsPerYear * 100;
}

Extended AnnualPercentageRate(const std::vector<AprFlow>& advances, const std::vector<AprFlow>& payments,
                              int unitPeriodsPerYear)
{
    return AnnualPercentageRate(SolveUnitPeriodRate(advances, payments), unitPeriodsPerYear);
}

} // namespace fendrel
