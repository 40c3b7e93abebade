// Loan tapes through the program: CSV in (quotes, CR LF, extra columns),
// CSV out in input order whatever the number of threads, failing rows kept
// in place with their error, and the exit status.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "run_debtrix.h"

namespace debtrix {
namespace {

using testing::ProgramRun;
using testing::RunDebtrix;

TEST(LoanTape, QuotedFieldsLineEndsExtraColumnsAndFailingRows) {
  const std::string input =
      "\xEF\xBB\xBFid,years,rate,per-year,principal,\"note, free\"\r\n"
      "A1,30,10,12,100000,\"a, b\"\r\n"
      "\r\n"
      "A2,30,0,12,1000,\"two\r\nlines\"\r\n"
      "A3,30,abc,12,1,\"say \"\"hi\"\"\"\n"
      "A4,1,5\n"
      "A5,15,7,12,2k,y,extra\n"
      "A6, 30 ,10,12, 2k,\n"
      "A7,30,10,12,1e38k,last";  // no line end at the end
  const ProgramRun run = RunDebtrix({"payment", "--input", "-", "--jobs", "2"}, input);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "id,years,rate,per-year,principal,\"note, free\",regular_payment,payments_a_year,"
            "loan_amount,term_years,error\r\n"
            "A1,30,10,12,100000,\"a, b\",877.57,12,100000,30,\r\n"
            "A2,30,0,12,1000,\"two\r\nlines\",,,,,11 division by zero\r\n"
            "A3,30,abc,12,1,\"say \"\"hi\"\"\",,,,,\"210 --rate \"\"abc\"\": not a rate (write the "
            "percent as a figure, "
            "such as 6.5)\"\r\n"
            "A4,1,5,,,,,,,,\"210 --per-year \"\"\"\": not a number\"\r\n"
            "A5,15,7,12,2k,y,,,,,210 7 fields where the header has 6\r\n"
            // A field answer drops its blanks; the principal is a line answer and
            // keeps them, and the shorthand reads past them.
            "A6, 30 ,10,12, 2k,,17.55,12,2000,30,\r\n"
            "A7,30,10,12,1e38k,last,,,,,6 overflow\r\n");
}

// Records without any quote are split where they are priced; they must read
// exactly as libcsv reads them, which is what a chunk holding a quote gets:
// CR, LF and CR LF ends, lone CRs, blank lines, short and long records,
// empty fields and blanks, the last record without a line end.
TEST(LoanTape, RecordsWithoutQuotesReadAsTheParserReadsThem) {
  std::mt19937_64 random(4180);
  std::string records =
      "B1,30,10,12,100000\r\nB2,30,10,12,2k\rB3,1,5\n\n\r\n\rB4,,,,\nB5,30,10,12,1,extra,more\n"
      ",,,,\n , 30 ,10,12, 2,5k\nB6,30,10,12,1e3k\r\r\n";
  for (int i = 0; i < 3000; ++i) {
    std::string record(1, 'R');
    record += std::to_string(i);
    for (int f = static_cast<int>(random() % 7); f > 0; --f) {
      record += ',';
      for (int c = static_cast<int>(random() % 6); c > 0; --c)
        record += "0123456789. k-,E"[random() % 16];
    }
    records += record;
    static const char* const kEnds[] = {"\n", "\r\n", "\r", "\n\n"};
    records += kEnds[random() % 4];
  }
  records += "Z,30,10,12,5000";
  const std::string header = "id,years,rate,per-year,principal\n";
  const ProgramRun plain = RunDebtrix({"payment", "--input", "-", "--jobs", "1"}, header + records);
  // The same records behind one that holds a quote, which the parser reads.
  const std::string quoted_record = "\"Q\",30,10,12,100000\n";
  const ProgramRun parsed =
      RunDebtrix({"payment", "--input", "-", "--jobs", "1"}, header + quoted_record + records);
  ASSERT_EQ(plain.status, 3);
  ASSERT_EQ(parsed.status, 3);
  const size_t header_end = parsed.out.find("\r\n") + 2;
  const size_t quoted_end = parsed.out.find("\r\n", header_end) + 2;
  ASSERT_TRUE(parsed.out.substr(header_end).starts_with("Q,30,10,12,100000,877.57,"));
  EXPECT_TRUE(plain.out == parsed.out.substr(0, header_end) + parsed.out.substr(quoted_end))
      << "records without quotes read differently";
  EXPECT_NE(plain.out.find("\r\nB5,30,10,12,1,,,,,210 7 fields where the header has 5\r\n"),
            std::string::npos);
}

// A tape of many chunks, quoted line ends and blank lines among its
// records, one malformed record far down: the message names the line that
// the chunks' cuts give it (a chunk ends at the first record end past its
// size, and the next one), the same on any number of threads, and every
// record before it is written.
TEST(LoanTape, AMalformedRecordFarDownIsFoundWhereTheChunksPutIt) {
  static const char* const kNotes[] = {"x", "\"a, b\"",           "\"two\r\nlines\"",
                                       "",  "\"say \"\"hi\"\"\"", "plain"};
  static const char* const kEnds[] = {"\n", "\r\n", "\r", "\n\n"};
  std::string input = "id,years,rate,per-year,principal,note\n";
  for (int i = 0; i < 60000; ++i) {
    if (i == 50000) input += "L,1,1,12,1,a\"b\n";
    input.append(1, 'L').append(std::to_string(i)).append(1, ',');
    input.append(std::to_string(1 + i % 30)).append(1, ',').append(std::to_string(1 + i % 15));
    input.append(".5,12,").append(std::to_string(1000 + 7 * i)).append(1, ',');
    input.append(kNotes[i % 6]).append(kEnds[i / 6 % 4]);
  }
  for (const char* jobs : {"1", "4"}) {
    const ProgramRun run = RunDebtrix({"payment", "--input", "-", "--jobs", jobs}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "debtrix: malformed CSV in the record on line 58091\n") << jobs;
    EXPECT_TRUE(run.out.ends_with("\r\nL49999,20,5.5,12,350993,\"a, b\",2414.43,12,350993,20,\r\n"))
        << jobs;
  }
}

// Rows with an id, every seventh failing (rate 0), the rest varied.
std::string ManyRows(int rows) {
  std::string text = "id,principal,per-year,payment,rate\n";
  for (int i = 0; i < rows; ++i) {
    text += std::to_string(i) + "," + std::to_string(10000 + 37 * i) + ",12," +
            std::to_string(200 + i % 300) + "," + (i % 7 == 3 ? "0" : std::to_string(1 + i % 17)) +
            "\n";
  }
  return text;
}

TEST(LoanTape, OrderIsKeptOnAnyNumberOfThreads) {
  const int kRows = 30000;  // several chunks
  const std::string input = ManyRows(kRows);
  const ProgramRun one = RunDebtrix({"term", "--input", "-", "--jobs", "1"}, input);
  EXPECT_EQ(one.status, 3);
  for (const char* jobs : {"3", "8"}) {
    const ProgramRun many = RunDebtrix({"term", "--input", "-", "--jobs", jobs}, input);
    EXPECT_EQ(many.status, 3);
    EXPECT_TRUE(many.out == one.out) << "different output on " << jobs << " threads";
  }
  // Record k holds id k; the failing ones are those with rate 0.
  size_t at = one.out.find("\r\n") + 2;
  for (int i = 0; i < kRows; ++i) {
    const size_t end = one.out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << i;
    const std::string record = one.out.substr(at, end - at);
    ASSERT_TRUE(record.starts_with(std::to_string(i) + ",")) << record;
    EXPECT_EQ(record.ends_with(",,,\"210 --rate \"\"0\"\": not a number other than 0\""),
              i % 7 == 3)
        << record;
    at = end + 2;
  }
  EXPECT_EQ(at, one.out.size());
}

TEST(LoanTape, EachRowIsTheSingleResultsRecord) {
  struct Case {
    std::vector<std::string> args;  // name, then option and value pairs
  };
  const Case cases[] = {
      {{"payment", "--years", "30", "--rate", "7.5", "--per-year", "12", "--principal", "250k"}},
      {{"last-payment", "--years", "3", "--rate", "9", "--payment", "480.09", "--per-year", "4",
        "--principal", "5000"}},
      {{"balance", "--per-year", "12", "--rate", "10", "--payment", "877.57", "--principal",
        "100,000", "--made-this-year", "4", "--years", "2.5"}},
      {{"term", "--principal", "100000", "--per-year", "12", "--payment", "1000.01", "--rate",
        "12"}},
      {{"analysis", "--principal", "100000", "--payment", "1000", "--count", "360"}},
      {{"mortgage", "--principal", "10k", "--rate", "9", "--years", "1.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> single = c.args;
    single.insert(single.end(), {"--format", "csv"});
    const ProgramRun expected = RunDebtrix(single);
    ASSERT_EQ(expected.status, 0) << expected.err;

    std::string header, record;
    for (size_t i = 1; i + 1 < c.args.size(); i += 2) {
      if (i > 1) {
        header += ',';
        record += ',';
      }
      header.append(c.args[i], 2);
      const std::string& value = c.args[i + 1];
      if (value.find(',') == std::string::npos) {
        record += value;
      } else {
        record += '"';
        record += value;
        record += '"';
      }
    }
    const ProgramRun tape = RunDebtrix({c.args[0], "--input", "-"}, header + "\n" + record + "\n");
    EXPECT_EQ(tape.status, 0) << tape.err;
    // The same header and record, and an empty error column.
    const size_t split = expected.out.find("\r\n");
    ASSERT_NE(split, std::string::npos);
    std::string want(expected.out, 0, split);
    want += ",error\r\n";
    want.append(expected.out, split + 2, expected.out.size() - split - 4);
    want += ",\r\n";
    EXPECT_EQ(tape.out, want);
  }
}

TEST(LoanTape, ColumnsOptionsAndBadInput) {
  // An option gives a column the tape lacks; the loan analysis may lack any.
  ProgramRun run = RunDebtrix({"payment", "--input", "-", "--per-year", "12", "--principal", "1k"},
                              "years,rate\n30,10\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "years,rate,regular_payment,payments_a_year,loan_amount,term_years,error\r\n"
            "30,10,8.78,12,1000,30,\r\n");
  run = RunDebtrix({"analysis", "--input", "-"}, "payment,count,rate\n1000,360,12\n,360,12\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out,
            "payment,count,rate,loan_principal,monthly_payment,number_of_payments,interest_rate,"
            "total_paid,total_interest,error\r\n"
            "1000,360,12,97218.33,1000.00,360,12.00,360000.00,262781.69,\r\n"
            ",360,12,,,,,,,211 more than one figure left out\r\n");

  struct Usage {
    std::vector<std::string> args;
    std::string input;
    const char* message;
  };
  const Usage usages[] = {
      {{"payment", "--input", "-"}, "years,rate\n", "the input has no column per-year"},
      {{"payment", "--input", "-", "--rate", "5", "--per-year", "1", "--principal", "1"},
       "years,rate\n",
       "--rate is given and the input has a column rate"},
      {{"payment", "--input", "-", "--format", "json"}, "years\n", "--input writes CSV only"},
  };
  for (const Usage& u : usages) {
    run = RunDebtrix(u.args, u.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(u.message), std::string::npos) << run.err;
  }

  // Malformed CSV stops the run after the records before it.
  run = RunDebtrix({"mortgage", "--input", "-"},
                   "principal,rate,years\n1000,5,1\n1000,\"5\"x,1\n1000,5,1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "principal,rate,years,monthly_payment,total_interest,error\r\n"
            "1000,5,1,85.61,27.27,\r\n");
  EXPECT_EQ(run.err, "debtrix: malformed CSV in the record on line 3\n");
  for (const char* input : {"", "\n\n", "a,\"b\n"}) {
    run = RunDebtrix({"mortgage", "--input", "-"}, input);
    EXPECT_EQ(run.status, 1) << input;
    EXPECT_EQ(run.out, "");
  }
  run = RunDebtrix({"mortgage", "--input", "/nonexistent.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "debtrix: cannot open /nonexistent.csv: No such file or directory\n");
}

TEST(LoanTape, TheOutputIsNeverTheInput) {
  const std::string dir = testing::TempDir();
  const std::string path = dir + "/loans.csv";
  const std::string input = "principal,rate,years\n1000,5,1\n";
  testing::WriteWholeFile(path, input);
  const ProgramRun run =
      RunDebtrix({"mortgage", "--input", path, "-o",
                  dir + "/../" + std::filesystem::path(dir).filename().string() + "/loans.csv"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("is the input itself"), std::string::npos) << run.err;
  EXPECT_EQ(testing::ReadWholeFile(path), input);
  std::filesystem::remove_all(dir);
}

TEST(LoanTape, AFullDiskIsAFailedWrite) {
  const std::string input = "principal,rate,years\n1000,5,1\n";
  for (const char* jobs : {"1", "4"}) {
    const ProgramRun run =
        RunDebtrix({"mortgage", "--input", "-", "--jobs", jobs}, input, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "debtrix: cannot write to standard output: No space left on device\n");
  }
}

}  // namespace
}  // namespace debtrix
