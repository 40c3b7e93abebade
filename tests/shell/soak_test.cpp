// The soak: random keystrokes, weighted towards what users press, driven
// through the whole program from start-up. Nothing may crash, every key must
// be handled in bounded time, and the screen's invariants must hold after
// every key.
//
// DEBTRIX_SOAK_KEYS and DEBTRIX_SOAK_SEED choose the run (make soak sets
// them); DEBTRIX_SOAK_KEY_LIMIT_MS the watchdog's limit for one key.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "shell/program.h"
#include "support/screen_invariants.h"
#include "ui/platform.h"

namespace debtrix {
namespace {

long EnvLong(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// Weighted keys: digits, Enter, Esc, cursor and editing keys, letters, and a
// few of every other code and extended key.
class KeyMix {
 public:
  explicit KeyMix(uint64_t seed) : rng_(seed) {}

  Key Next() {
    // The limits below are cumulative, so a kind's share is the gap from the limit before it:
    // digits get 300 in 1000, Enter 480 - 300 = 180, Esc 50. A roll of 500 gives Esc.
    const int roll = Uniform(0, 999);
    if (roll < 300) return Key::Char(static_cast<uint8_t>('0' + Uniform(0, 9)));
    if (roll < 480) return Key::Char(13);
    if (roll < 530) return Key::Char(27);
    if (roll < 680) {
      static constexpr uint8_t kCursor[] = {scan::kUp, scan::kDown, scan::kLeft, scan::kRight};
      return Key::Extended(kCursor[Uniform(0, 3)]);
    }
    if (roll < 770) {
      static constexpr Key kEditing[] = {Key::Char(8),
                                         Key::Char(9),
                                         Key::Extended(scan::kDelete),
                                         Key::Extended(scan::kInsert),
                                         Key::Extended(scan::kEnd),
                                         Key::Extended(scan::kHome),
                                         Key::Extended(scan::kCtrlEnd),
                                         Key::Char(127),
                                         Key::Char(29),
                                         Key::Char(28)};
      return kEditing[Uniform(0, 9)];
    }
    if (roll < 870) {
      static constexpr char kLetters[] = "yYnNkKeEdD$%&hHoOabcxz \"";
      // sizeof also counts the closing NUL, so the last index to draw is sizeof - 2: 24 characters
      // make 25 bytes and indexes 0 to 23.
      return Key::Char(static_cast<uint8_t>(kLetters[Uniform(0, sizeof kLetters - 2)]));
    }
    if (roll < 940) {
      static constexpr char kMarks[] = ",.-+,,..";
      return Key::Char(static_cast<uint8_t>(kMarks[Uniform(0, sizeof kMarks - 2)]));
    }
    if (roll < 970) return Key::Extended(static_cast<uint8_t>(Uniform(1, 255)));
    // Any other code, Ctrl+C (which ends the run) only rarely.
    int code = Uniform(1, 255);
    // Code 3 comes up in 1 of 255 draws of this 3 % branch and is then kept 1 time in 10, so about
    // once in 85,000 keys; otherwise it becomes Enter.
    if (code == 3 && Uniform(0, 9) != 0) code = 13;
    return Key::Char(static_cast<uint8_t>(code));
  }

 private:
  // Every draw comes from the one generator, so the seed fixes the key sequence. An added, dropped
  // or reordered draw changes the keys that follow, and a noted seed no longer replays its run.
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  std::mt19937_64 rng_;
};

class SoakPlatform : public Platform {
 public:
  SoakPlatform(uint64_t seed, long keys) : mix_(seed), keys_left_(keys) {}

  void Present(const Screen& screen) override {
    if (const char* broken = testing::BrokenScreenInvariant(screen)) Fail(broken);
  }
  Key ReadKey() override {
    // Stamped on entry, so the time between two calls is what the program spent on the key before.
    last_key_at.store(Now());
    if (keys_left_ <= 0) throw EndOfInput{0};
    --keys_left_;
    ++keys_read;
    return mix_.Next();
  }
  bool num_lock() const override { return num_lock_; }
  void set_num_lock(bool on) override { num_lock_ = on; }
  void Tone(int, int) override { ++tones; }
  PrinterStatus PrinterPut(uint8_t) override {
    ++printed_bytes;
    return PrinterStatus::Ok;
  }
  PrinterStatus EndPrinterJob() override { return PrinterStatus::Ok; }
  PrinterStatus PrintScreen(const Screen&) override {
    ++printed_screens;
    return PrinterStatus::Ok;
  }

  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // Throwing EndOfInput unwinds out of the running program just as running out of keys does. The
  // text in `failure` tells the two apart, since the test's handler ignores the thrown status.
  void Fail(const char* what) {
    failure = what;
    throw EndOfInput{1};
  }

  // Set at construction, so the start-up before the first key is held to the limit too. Atomic
  // because the watchdog thread reads it while the program runs.
  std::atomic<int64_t> last_key_at{Now()};
  long keys_read = 0;
  long tones = 0, printed_bytes = 0, printed_screens = 0;
  std::string failure;

 private:
  KeyMix mix_;
  long keys_left_;
  bool num_lock_ = true;
};

TEST(Soak, RandomKeysThroughTheWholeProgram) {
  const long keys = EnvLong("DEBTRIX_SOAK_KEYS", 100000);
  const uint64_t seed = static_cast<uint64_t>(EnvLong("DEBTRIX_SOAK_SEED", 20261222));
  const long limit_ms = EnvLong("DEBTRIX_SOAK_KEY_LIMIT_MS", 1000);
  SoakPlatform platform(seed, keys);

  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    while (!done.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // `done` is tested again after the sleep, so that a run finished meanwhile is not reported.
      // The 50 ms poll means a stuck key is noticed slightly after the limit.
      if (!done.load() && SoakPlatform::Now() - platform.last_key_at.load() > limit_ms) {
        std::fprintf(stderr, "soak: key %ld took over %ld ms; replay with DEBTRIX_SOAK_SEED=%llu\n",
                     platform.keys_read, limit_ms, static_cast<unsigned long long>(seed));
        // A stuck main thread can be neither joined nor unwound, so the process ends here, without
        // destructors or exit handlers.
        std::_Exit(3);
      }
    }
  });

  long start_ups = 0;
  const StartUpObserver check_start_up = [&](const Session& session) {
    ++start_ups;
    if (const char* broken = testing::BrokenStartUpInvariant(session)) platform.Fail(broken);
  };

  long runs = 0, exits = 0, breaks = 0;
  // EXIT and a break both start the program again on the same platform, which goes on with the
  // remaining keys; EndOfInput, from an empty supply or from Fail, leaves the loop.
  while (platform.failure.empty()) {
    ++runs;
    try {
      RunProgram(platform, check_start_up);
      ++exits;
    } catch (const BreakRequested&) {
      ++breaks;
    } catch (const EndOfInput&) {
      break;
    }
  }
  // Must come before the join: the watchdog loops until it sees this flag.
  done.store(true);
  watchdog.join();

  EXPECT_EQ(platform.failure, "") << "after key " << platform.keys_read
                                  << "; replay with DEBTRIX_SOAK_SEED=" << seed;
  EXPECT_EQ(platform.keys_read, keys);
  std::printf(
      "soak: %ld keys, seed %llu, %ld runs (%ld exits, %ld breaks), %ld start-ups, %ld tones, "
      "%ld screens printed, %ld schedule bytes printed\n",
      platform.keys_read, static_cast<unsigned long long>(seed), runs, exits, breaks, start_ups,
      platform.tones, platform.printed_screens, platform.printed_bytes);
}

}  // namespace
}  // namespace debtrix
