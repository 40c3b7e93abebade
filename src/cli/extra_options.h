// Options the command line takes beside a page's questions.
//
//   debtrix balance ... --after 28               (in place of --made-this-year and --years)
//   debtrix analysis ... --per-year 4 --method bank
#pragma once

#include "cli/answer_option.h"

namespace debtrix {

// Payments made, in place of the page's two answers (payments made this
// year, and years with payments, the current one counted).
inline constexpr AnswerOption kBalanceAfterOption{
    .name = "after",
    .help = "payments made, in place of --made-this-year and --years",
    .form = AnswerForm::Line,
    .rule = RefusalRule::None,
    .reading = FigureReading::Plain};

// The payments a year of the loan analysis and the schedule, which the
// pages take as monthly; only the bank method takes another count.
inline constexpr AnswerOption kBankPerYearOption{
    .name = "per-year",
    .help = "payments a year (with --method bank; default 12)",
    .form = AnswerForm::Line,
    .rule = RefusalRule::None,
    .reading = FigureReading::Plain};

}  // namespace debtrix
