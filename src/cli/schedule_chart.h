// The schedule as a picture (--format svg): its rows in whole cents, and
// with a plan those of the same loan without it beside them, drawn by
// WriteSvgChart.
//
//   schedule --principal 100k --rate 12 --years 30 --extra 100 --format svg
//     -> the balance with the plan over 219 payments, the dashed balance
//        without it over 360, "Interest saved: $123,947.47"
#pragma once

#include "cli/output.h"
#include "cli/svg_chart.h"
#include "core/extra_payments.h"
#include "core/mortgage.h"

namespace debtrix {

// Payments beyond this are not drawn: a usage error.
inline constexpr int kMaxChartPayments = 100'000;

// The chart's input from the mortgage, the schedule's start and the plan.
// Throws UsageError for an amount of 10^15 dollars or more, or too many
// payments; raises what the schedule raises.
template <NumberType Num>
SvgChartInput ScheduleChartInput(const BasicMortgageCase<Num>& mortgage,
                                 const BasicScheduleState<Num>& start,
                                 const BasicExtraPaymentPlan<Num>& plan);

// The picture into `out`; false (errno set) when holding it failed.
template <NumberType Num>
bool WriteScheduleChart(const BasicMortgageCase<Num>& mortgage,
                        const BasicScheduleState<Num>& start,
                        const BasicExtraPaymentPlan<Num>& plan, HeldOutput& out);

}  // namespace debtrix
