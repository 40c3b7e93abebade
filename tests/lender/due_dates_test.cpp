#include "lender/due_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace debtrix {
namespace {

TEST(ReadDate, TakesOnlyARealDayWrittenInFull) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"2024-02-29", true},   {"2024-12-31", true},  {"0001-01-01", true},  {"2023-02-29", false},
      {"1900-02-29", false},  {"2024-04-31", false}, {"2024-13-01", false}, {"2024-00-10", false},
      {"2024-01-00", false},  {"2024-2-29", false},  {"24-02-29", false},   {"2024/02/29", false},
      {"2024-02-29 ", false}, {"+024-02-29", false}, {"0000-01-01", false}, {"", false},
  };
  for (const Case& c : cases) {
    const auto got = ReadDate(c.text);
    EXPECT_EQ(static_cast<bool>(got), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(DateText(got.value), c.text);
    } else {
      EXPECT_EQ(got.error, LenderError::NotADate) << c.text;
    }
  }
}

std::vector<std::string> FirstDates(const char* start, int64_t per_year, int count) {
  const auto dates = DueDates::Make(ReadDate(start).value, per_year);
  EXPECT_TRUE(dates) << per_year;
  std::vector<std::string> texts;
  for (int k = 1; k <= count; ++k) texts.push_back(DateText(dates.value.Of(k)));
  return texts;
}

TEST(DueDates, EachDateCountsFromTheStart) {
  struct Case {
    const char* start;
    int64_t per_year;
    std::vector<std::string> dates;
  };
  const Case cases[] = {
      // Over a 31st and a leap February, and back to the 31st after it.
      {"2024-01-31", 12, {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31"}},
      {"2023-01-31", 12, {"2023-01-31", "2023-02-28", "2023-03-31"}},
      {"2023-12-31", 12, {"2023-12-31", "2024-01-31", "2024-02-29"}},
      {"2023-11-30", 4, {"2023-11-30", "2024-02-29", "2024-05-30", "2024-08-30"}},
      {"2024-02-29", 1, {"2024-02-29", "2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}},
      {"2024-08-31", 6, {"2024-08-31", "2024-10-31", "2024-12-31", "2025-02-28"}},
      {"2024-01-15", 3, {"2024-01-15", "2024-05-15", "2024-09-15", "2025-01-15"}},
      {"2024-03-31", 2, {"2024-03-31", "2024-09-30", "2025-03-31"}},
      {"2024-02-22", 26, {"2024-02-22", "2024-03-07", "2024-03-21"}},
      {"2024-02-26", 52, {"2024-02-26", "2024-03-04", "2024-03-11"}},
      {"2023-12-25", 52, {"2023-12-25", "2024-01-01"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstDates(c.start, c.per_year, static_cast<int>(c.dates.size())), c.dates)
        << c.start << " x " << c.per_year;
  }
}

TEST(DueDates, LaterPaymentsDoNotDrift) {
  // Monthly from a 31st: payment 361 is 30 years on, on the 31st again.
  const auto dates = DueDates::Make(ReadDate("2024-01-31").value, 12);
  ASSERT_TRUE(dates);
  EXPECT_EQ(DateText(dates.value.Of(361)), "2054-01-31");
  EXPECT_EQ(DateText(dates.value.Of(362)), "2054-02-28");
  EXPECT_EQ(DateText(dates.value.Of(362 + 24)), "2056-02-29");
}

TEST(DueDates, OtherCountsAYearHaveNoDates) {
  const auto start = ReadDate("2024-01-31").value;
  for (int64_t per_year : {0, 5, 7, 8, 24, 53, 365, -12}) {
    EXPECT_EQ(DueDates::Make(start, per_year).error, LenderError::UnsupportedFrequency) << per_year;
  }
}

}  // namespace
}  // namespace debtrix
