// Any key sequence, driven through the whole program from start-up: no
// crash, no undefined behaviour, and the screen's invariants (the soak's)
// at every key and start-up. Byte 0 followed by a byte is an extended key with that scan
// code; any other byte is an ordinary key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/program.h"
#include "support/screen_invariants.h"
#include "ui/platform.h"

namespace {

using namespace debtrix;

class FuzzPlatform : public Platform {
 public:
  FuzzPlatform(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  void Present(const Screen& screen) override {
    if (testing::BrokenScreenInvariant(screen) != nullptr) std::abort();
  }
  Key ReadKey() override {
    if (next_ >= size_) throw EndOfInput{0};
    const uint8_t code = data_[next_++];
    if (code != 0) return Key::Char(code);
    if (next_ >= size_) throw EndOfInput{0};
    return Key::Extended(data_[next_++]);
  }
  bool keys_left() const { return next_ < size_; }
  bool num_lock() const override { return num_lock_; }
  void set_num_lock(bool on) override { num_lock_ = on; }
  void Tone(int, int) override {}
  PrinterStatus PrinterPut(uint8_t) override {
    // Every few thousand characters the printer fails, to reach the error paths.
    return (++printed_ % 4096) == 0 ? PrinterStatus::PaperOut : PrinterStatus::Ok;
  }
  PrinterStatus EndPrinterJob() override { return PrinterStatus::Ok; }
  PrinterStatus PrintScreen(const Screen&) override {
    // Every third page print does not get through.
    return (++screens_ % 3) == 0 ? PrinterStatus::TimeOut : PrinterStatus::Ok;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
  long printed_ = 0;
  long screens_ = 0;
  bool num_lock_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzPlatform platform(data, size);
  for (;;) {
    try {
      // The same start-up checks as the soak's.
      RunProgram(platform, [](const Session& session) {
        if (testing::BrokenStartUpInvariant(session) != nullptr) std::abort();
      });
    } catch (const EndOfInput&) {
      return 0;
    } catch (const BreakRequested&) {
      // Ctrl+C ended that run; the rest of the keys start a new one.
    }
    if (!platform.keys_left()) return 0;
  }
}
