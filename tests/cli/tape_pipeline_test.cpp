// The loan tape's pipeline on its own: chunks written in the order read,
// a write that stops the run, and a failure in any stage carried back to
// the caller as a message (never to std::terminate), on one thread and on
// several.
#include "cli/tape_pipeline.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace debtrix {
namespace {

// A tape of `records` short lines in a memory file, read from its start.
struct MemoryTape {
  std::string text;
  int fd = -1;
  explicit MemoryTape(int records) {
    for (int i = 0; i < records; ++i) text.append("r").append(std::to_string(i)).append("\n");
    fd = ::memfd_create("tape", MFD_CLOEXEC);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::lseek(fd, 0, SEEK_SET);
  }
  ~MemoryTape() { ::close(fd); }
};

struct Written {
  std::vector<size_t> indices;
  std::string out;
  // 0, 1, 2, ...: every chunk written once, in order.
  bool InOrder() const {
    for (size_t i = 0; i < indices.size(); ++i) {
      if (indices[i] != i) return false;
    }
    return true;
  }
};

TEST(TapePipeline, ChunksAreWrittenInOrderAndAStoppingWriteEndsTheRun) {
  for (const unsigned jobs : {1u, 4u}) {
    SCOPED_TRACE(jobs);
    const MemoryTape tape(100000);
    TapeReader reader(tape.fd);
    Written written;
    const auto echo = [](TapeChunk& chunk, TapeWorker&) { chunk.out = chunk.in; };
    PipelineEnd end = RunTapePipeline(reader, jobs, echo, [&](TapeChunk& chunk) {
      written.indices.push_back(chunk.index);
      written.out += chunk.out;
      return true;
    });
    EXPECT_EQ(end.failure, "");
    EXPECT_EQ(end.threads, jobs);
    EXPECT_GT(written.indices.size(), 5u);
    EXPECT_TRUE(written.InOrder());
    EXPECT_TRUE(written.out == tape.text);

    const MemoryTape again(100000);
    TapeReader stopped_reader(again.fd);
    Written stopped;
    end = RunTapePipeline(stopped_reader, jobs, echo, [&](TapeChunk& chunk) {
      stopped.indices.push_back(chunk.index);
      return chunk.index < 1;
    });
    EXPECT_EQ(end.failure, "");
    EXPECT_EQ(stopped.indices, (std::vector<size_t>{0, 1}));
  }
}

TEST(TapePipeline, AFailureInAnyStageEndsTheRunWithItsMessage) {
  struct Case {
    const char* what;
    bool in_price;  // else in the write
    std::function<void()> fail;
    const char* message;
  };
  const Case cases[] = {
      {"price throws", true, [] { throw std::runtime_error("price failed"); }, "price failed"},
      {"price runs out of memory", true, [] { throw std::bad_alloc(); }, "out of memory"},
      {"price throws something else", true, [] { throw 7; }, "an unknown failure"},
      {"write throws", false, [] { throw std::runtime_error("write failed"); }, "write failed"},
      {"write runs out of memory", false, [] { throw std::bad_alloc(); }, "out of memory"},
  };
  constexpr size_t kFailingChunk = 3;
  for (const Case& c : cases) {
    for (const unsigned jobs : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(jobs) + " jobs");
      const MemoryTape tape(100000);
      TapeReader reader(tape.fd);
      Written written;
      const PipelineEnd end = RunTapePipeline(
          reader, jobs,
          [&](TapeChunk& chunk, TapeWorker&) {
            if (c.in_price && chunk.index == kFailingChunk) c.fail();
          },
          [&](TapeChunk& chunk) {
            if (!c.in_price && chunk.index == kFailingChunk) c.fail();
            written.indices.push_back(chunk.index);
            return true;
          });
      EXPECT_EQ(end.failure, c.message);
      EXPECT_TRUE(written.InOrder());
      EXPECT_LE(written.indices.size(), kFailingChunk) << "written past the failure";
    }
  }
}

}  // namespace
}  // namespace debtrix
