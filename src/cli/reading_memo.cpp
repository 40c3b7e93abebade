#include "cli/reading_memo.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "numfmt/plain_figure.h"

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

// This thread's table, made on first use. A table held in thread-local
// storage itself would be laid out in every thread's static block, the
// interactive program's too, which never reads a tape (about 740 KB
// resident from start-up).
// `kTable` keeps tables of one value type apart.
template <typename Value, int kTable = 0>
Memo<Value>& ThreadMemo() {
  thread_local std::unique_ptr<Memo<Value>> memo;
  if (!memo) memo = std::make_unique<Memo<Value>>();
  return *memo;
}

}  // namespace

AnswerText MemoReadAnswer(const AnswerOption& option, std::string_view text) {
  // The reading depends on the form, the rule, the figure's reading, the
  // kind of value and the text alone (a refusal, which names the option, is
  // not kept).
  Memo<AnswerText>& memo = ThreadMemo<AnswerText>();
  const uint64_t tag =
      ((static_cast<uint64_t>(KindOf(option)) * 8 + static_cast<uint64_t>(option.reading)) * 8 +
       static_cast<uint64_t>(option.form)) *
          8 +
      static_cast<uint64_t>(option.rule);
  return memo.Get(text, tag, [&] { return ReadAnswer(option, text); });
}

template <NumberType Num>
Num MemoNumber(std::string_view text) {
  Memo<Num>& memo = ThreadMemo<Num>();
  return memo.Get(text, 0, [&] { return FigureOf<Num>(text); });
}

template Real MemoNumber(std::string_view);
template LongReal MemoNumber(std::string_view);

const std::string& MemoPlainFigureText(Real x) {
  Memo<std::string>& memo = ThreadMemo<std::string, 0>();
  // The value's bits are the key: the text depends on nothing else.
  const uint64_t bits = std::bit_cast<uint64_t>(x.ToDouble());
  return memo.Get(std::string_view(), bits, [&] { return PlainFigureText(x); });
}

const std::string& MemoPlainFigureText(const LongReal& x) {
  Memo<std::string>& memo = ThreadMemo<std::string, 1>();
  // The significand's bytes are the key's text, the sign and exponent its tag.
  const uint64_t significand = x.significand();
  char bytes[sizeof significand];
  std::memcpy(bytes, &significand, sizeof significand);
  const uint64_t tag = (static_cast<uint64_t>(static_cast<uint32_t>(x.exponent())) << 1) |
                       static_cast<uint64_t>(x.negative());
  return memo.Get(std::string_view(bytes, sizeof bytes), tag, [&] { return PlainFigureText(x); });
}

}  // namespace debtrix
