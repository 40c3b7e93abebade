#include "lender/outcome.h"

namespace debtrix {

std::string_view LenderErrorText(LenderError error) {
  switch (error) {
    case LenderError::None:
      return "";
    case LenderError::NotANumber:
      return "not a number";
    case LenderError::TooManyDecimals:
      return "an amount has at most two decimals";
    case LenderError::OutOfRange:
      return "a figure is out of range";
    case LenderError::NotWholeCount:
      return "years x payments a year must be a whole number of payments";
    case LenderError::PaymentTooSmall:
      return "payment does not cover the interest";
    case LenderError::InconsistentData:
      return "the payments do not repay the principal at any rate";
    case LenderError::TooManyPayments:
      return "the loan would need too many payments";
    case LenderError::UnsupportedFrequency:
      return "due dates need 1, 2, 3, 4, 6, 12, 26 or 52 payments a year";
    case LenderError::NotADate:
      return "a date is written YYYY-MM-DD";
  }
  return "";
}

}  // namespace debtrix
