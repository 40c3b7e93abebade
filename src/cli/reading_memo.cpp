#include "cli/reading_memo.h"

#include <array>
#include <bit>
#include <cstdint>

#include "numfmt/amount_shorthand.h"
#include "numfmt/long_real.h"
#include "numfmt/plain_figure.h"
#include "numfmt/text_to_number.h"

namespace debtrix {
namespace {

// A direct-mapped table keyed by a text and a tag: each key has one slot,
// and a new key takes it over.
template <typename Value>
class Memo {
 public:
  static constexpr int kSlotBits = 11;
  static constexpr size_t kSlots = size_t{1} << kSlotBits;

  // The value for the key, from the table or made by `make` (and kept once
  // made: `make` throws for a reading that fails).
  template <typename Make>
  const Value& Get(std::string_view text, uint64_t tag, Make make) {
    uint64_t hash = 14695981039346656037u;
    for (const char c : text) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211u;
    }
    hash = (hash ^ tag) * 0x9E3779B97F4A7C15u;
    Slot& slot = slots_[hash >> (64 - kSlotBits)];
    if (!slot.used || slot.tag != tag || slot.text != text) {
      Value value = make();
      slot.text = text;
      slot.tag = tag;
      slot.value = std::move(value);
      slot.used = true;
    }
    return slot.value;
  }

 private:
  struct Slot {
    std::string text;
    uint64_t tag = 0;
    Value value{};
    bool used = false;
  };
  std::array<Slot, kSlots> slots_{};
};

}  // namespace

AnswerText MemoReadAnswer(const AnswerOption& option, std::string_view text) {
  // The reading depends on the form, the rule and the text alone (a refusal,
  // which names the option, is not kept).
  thread_local Memo<AnswerText> memo;
  const uint64_t tag = static_cast<uint64_t>(option.form) * 8 + static_cast<uint64_t>(option.rule);
  return memo.Get(text, tag, [&] { return ReadAnswer(option, text); });
}

Real MemoNumber(std::string_view text) {
  thread_local Memo<Real> memo;
  return memo.Get(text, 0, [&] { return Narrow(TextToNumber(text)); });
}

Real MemoAmount(std::string_view text) {
  thread_local Memo<Real> memo;
  return memo.Get(text, 0, [&] { return ParseAmountShorthand(text); });
}

const std::string& MemoPlainFigureText(Real x) {
  thread_local Memo<std::string> memo;
  // The value's bits are the key: the text depends on nothing else.
  const uint64_t bits = std::bit_cast<uint64_t>(x.ToDouble());
  return memo.Get(std::string_view(), bits, [&] { return PlainFigureText(x); });
}

}  // namespace debtrix
