#include "cli/tape_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "cli/answer_option.h"
#include "errors/error_text.h"
#include "errors/errors.h"

namespace debtrix {
namespace {

// What an exception that ended a stage says, for the message.
std::string Describe(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& error) {
    return error.what();
  } catch (const RaisedError& error) {
    return ErrorReport(error.number);
  } catch (const UsageError& error) {
    return error.message;
  } catch (...) {
    return "an unknown failure";
  }
}

// The chunks in flight between the reader, the workers and the writer. Each
// of the three waits on a condition of its own, so that a chunk handed on
// wakes only a thread that can take it.
class ChunkFlow {
 public:
  explicit ChunkFlow(size_t chunks) : store_(chunks) {
    for (TapeChunk& chunk : store_) free_.push_back(&chunk);
  }

  // An empty chunk for the reader; nullptr once the run is stopped.
  TapeChunk* TakeFree() {
    std::unique_lock lock(mutex_);
    free_changed_.wait(lock, [&] { return stopped_ || failed_ || !free_.empty(); });
    if (stopped_ || failed_) return nullptr;
    TapeChunk* chunk = free_.back();
    free_.pop_back();
    lock.unlock();
    chunk->Clear();
    return chunk;
  }
  void PutFree(TapeChunk* chunk) {
    {
      std::lock_guard lock(mutex_);
      free_.push_back(chunk);
    }
    free_changed_.notify_one();
  }

  void PutFull(TapeChunk* chunk) {
    {
      std::lock_guard lock(mutex_);
      full_.push_back(chunk);
      ++handed_;
    }
    full_changed_.notify_one();
  }
  // The next chunk to price; nullptr when the reader is done and none is
  // left, or on a failure.
  TapeChunk* TakeFull() {
    std::unique_lock lock(mutex_);
    full_changed_.wait(lock, [&] { return failed_ || reading_done_ || !full_.empty(); });
    if (failed_ || full_.empty()) return nullptr;
    TapeChunk* chunk = full_.front();
    full_.pop_front();
    return chunk;
  }

  void PutPriced(TapeChunk* chunk) {
    bool next;
    {
      std::lock_guard lock(mutex_);
      priced_.push_back(chunk);
      next = chunk->index == written_;
    }
    // Only the chunk the writer waits for can wake it.
    if (next) priced_changed_.notify_one();
  }
  // The priced chunk with the next index, in order; nullptr when every
  // chunk handed on has been written, or on a failure.
  TapeChunk* TakePriced() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (failed_) return nullptr;
      const auto next = std::find_if(priced_.begin(), priced_.end(),
                                     [&](TapeChunk* c) { return c->index == written_; });
      if (next != priced_.end()) {
        TapeChunk* chunk = *next;
        priced_.erase(next);
        ++written_;
        return chunk;
      }
      if (reading_done_ && written_ == handed_) return nullptr;
      priced_changed_.wait(lock);
    }
  }

  void ReadingDone() {
    {
      std::lock_guard lock(mutex_);
      reading_done_ = true;
    }
    full_changed_.notify_all();
    priced_changed_.notify_all();
  }
  // The reader stops; what it has handed on is still priced and taken.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    free_changed_.notify_all();
  }
  // Every stage stops at once; the first failure is the one told.
  void Fail(std::exception_ptr failure) {
    {
      std::lock_guard lock(mutex_);
      if (!failed_) failure_ = failure;
      failed_ = true;
    }
    free_changed_.notify_all();
    full_changed_.notify_all();
    priced_changed_.notify_all();
  }
  std::exception_ptr failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  std::vector<TapeChunk> store_;
  std::mutex mutex_;
  std::condition_variable free_changed_;    // the reader waits here
  std::condition_variable full_changed_;    // the workers wait here
  std::condition_variable priced_changed_;  // the writer waits here
  std::vector<TapeChunk*> free_;
  std::deque<TapeChunk*> full_;
  std::vector<TapeChunk*> priced_;
  size_t handed_ = 0, written_ = 0;
  bool reading_done_ = false, stopped_ = false, failed_ = false;
  std::exception_ptr failure_;
};

// One thread prices each chunk as it is read.
PipelineEnd RunInline(TapeReader& reader, const PriceStep& price, const WriteStep& write) {
  PipelineEnd end;
  end.threads = 1;
  try {
    TapeChunk chunk;
    TapeWorker worker;
    bool stopped = false;
    const bool read = reader.ReadRecords(
        [&]() -> TapeChunk* {
          if (stopped) return nullptr;
          chunk.Clear();
          return &chunk;
        },
        [&](TapeChunk* full) {
          price(*full, worker);
          stopped = !write(*full);
        });
    if (!read) end.read_error = reader.error();
  } catch (...) {
    end.failure = Describe(std::current_exception());
  }
  return end;
}

}  // namespace

PipelineEnd RunTapePipeline(TapeReader& reader, unsigned jobs, const PriceStep& price,
                            const WriteStep& write) {
  if (jobs <= 1) return RunInline(reader, price, write);
  PipelineEnd end;
  ChunkFlow flow(2 * size_t{jobs} + 2);
  std::string cannot_start, reading_error;
  // The reader first: without it no worker has anything to do.
  std::thread reading;
  try {
    reading = std::thread([&] {
      try {
        if (!reader.ReadRecords([&] { return flow.TakeFree(); },
                                [&](TapeChunk* chunk) { flow.PutFull(chunk); })) {
          reading_error = reader.error();
        }
      } catch (...) {
        flow.Fail(std::current_exception());
      }
      flow.ReadingDone();
    });
  } catch (...) {
    cannot_start = "cannot start a thread: " + Describe(std::current_exception());
  }
  std::vector<std::thread> workers;
  if (reading.joinable()) {
    try {
      workers.reserve(jobs);
      for (unsigned i = 0; i < jobs; ++i) {
        workers.emplace_back([&] {
          try {
            TapeWorker own;
            while (TapeChunk* chunk = flow.TakeFull()) {
              price(*chunk, own);
              flow.PutPriced(chunk);
            }
          } catch (...) {
            flow.Fail(std::current_exception());
          }
        });
      }
    } catch (...) {
      cannot_start = "cannot start a thread: " + Describe(std::current_exception());
    }
  }
  end.threads = static_cast<unsigned>(workers.size());
  const bool start_failed = workers.empty();
  if (start_failed) flow.Fail(nullptr);
  // This thread writes; after a write that stops the run, the chunks in
  // flight are only taken back.
  try {
    bool writing = true;
    while (TapeChunk* chunk = flow.TakePriced()) {
      if (writing && !write(*chunk)) {
        writing = false;
        flow.Stop();
      }
      flow.PutFree(chunk);
    }
  } catch (...) {
    flow.Fail(std::current_exception());
  }
  if (reading.joinable()) reading.join();
  for (std::thread& worker : workers) worker.join();
  if (const std::exception_ptr failure = flow.failure()) {
    end.failure = Describe(failure);
  } else if (start_failed) {
    end.failure = cannot_start;
  }
  end.read_error = reading_error;
  return end;
}

}  // namespace debtrix
