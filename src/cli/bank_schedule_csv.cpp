// The bank method's schedule as CSV: one record a row, exact to the cent.
#include <string>

#include "cli/bank_schedule.h"
#include "cli/csv_writer.h"

namespace debtrix {
namespace {

class BankCsvWriter final : public BankScheduleWriter {
 public:
  explicit BankCsvWriter(const BankScheduleSetting& setting) : s_(setting) {}

  void Head(std::string& out) override {
    out += "number";
    if (s_.dates != nullptr) out += ",date";
    out += ",payment,interest,principal";
    if (s_.plan) out += ",extra";
    out += ",balance";
    out += kCsvRecordEnd;
  }

  void Row(const debtrix::Row& row, std::string& out) override {
    out += std::to_string(row.number);
    if (s_.dates != nullptr) {
      out += ',';
      out += DateText(s_.dates->Of(row.number));
    }
    for (const Cents amount : {row.payment, row.interest, row.principal}) {
      out += ',';
      out += CentsText(amount);
    }
    if (s_.plan) {
      out += ',';
      out += CentsText(row.extra);
    }
    out += ',';
    out += CentsText(row.balance);
    out += kCsvRecordEnd;
  }

  void Summary(const ScheduleFigures&, std::string&) override {}

 private:
  const BankScheduleSetting& s_;
};

}  // namespace

std::unique_ptr<BankScheduleWriter> BankCsvScheduleWriter(const BankScheduleSetting& setting) {
  return std::make_unique<BankCsvWriter>(setting);
}

}  // namespace debtrix
