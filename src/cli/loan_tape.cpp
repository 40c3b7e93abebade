#include "cli/loan_tape.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/command_line.h"
#include "cli/output.h"
#include "cli/tape_reader.h"
#include "cli/tape_rows.h"

namespace debtrix {
namespace {

void Say(const std::string& text) {
  WriteAll(2, "debtrix: " + text + "\n");
}

// The chunks in flight between the reader, the workers and the writer. A
// fixed number of chunks go round, so memory does not grow with the tape.
// Each of the three waits on a condition of its own, so that a chunk handed
// on wakes only a thread that can take it.
class ChunkFlow {
 public:
  explicit ChunkFlow(size_t chunks) : store_(chunks) {
    for (TapeChunk& chunk : store_) free_.push_back(&chunk);
  }

  // An empty chunk for the reader; nullptr once the run is cancelled.
  TapeChunk* TakeFree() {
    std::unique_lock lock(mutex_);
    free_changed_.wait(lock, [&] { return cancelled_ || !free_.empty(); });
    if (cancelled_) return nullptr;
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
  // The next chunk to price; nullptr when the reader is done and none is left.
  TapeChunk* TakeFull() {
    std::unique_lock lock(mutex_);
    full_changed_.wait(lock, [&] { return reading_done_ || !full_.empty(); });
    if (full_.empty()) return nullptr;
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
  // chunk handed on has been written.
  TapeChunk* TakePriced() {
    std::unique_lock lock(mutex_);
    for (;;) {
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
  void Cancel() {
    {
      std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    free_changed_.notify_all();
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
  bool reading_done_ = false, cancelled_ = false;
};

// Writes output through, remembering the first failure.
struct TapeWriter {
  Destination& destination;
  WriteStatus status = WriteStatus::Ok;
  int error_number = 0;

  void Write(std::string_view bytes) {
    if (status != WriteStatus::Ok) return;
    status = destination.Write(bytes);
    if (status == WriteStatus::Failed) error_number = errno;
  }
};

// The output is put in place only when the whole tape has been written.
int Finish(TapeWriter& writer, const std::string& read_error, bool any_failed) {
  if (writer.status == WriteStatus::Ok && read_error.empty()) {
    writer.status = writer.destination.Commit();
    if (writer.status == WriteStatus::Failed) writer.error_number = errno;
  }
  if (writer.status == WriteStatus::Failed) {
    Say("cannot write to " + writer.destination.Name() + ": " + std::strerror(writer.error_number));
    return kExitCalculationError;
  }
  if (writer.status == WriteStatus::PipeClosed) return 0;
  if (!read_error.empty()) {
    Say(read_error);
    return kExitCalculationError;
  }
  return any_failed ? kExitRowsFailed : 0;
}

}  // namespace

int RunLoanTape(const TapeRun& run) {
  int fd = 0;
  if (run.input_path != "-") {
    fd = ::open(run.input_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      Say("cannot open " + run.input_path + ": " + std::strerror(errno));
      return kExitCalculationError;
    }
  }
  struct CloseInput {
    int fd;
    ~CloseInput() {
      if (fd != 0) ::close(fd);
    }
  } close_input{fd};
  // Standard output appended to the tape being read would feed it without end.
  struct stat in_stat {
  }, out_stat{};
  if (run.output_path == "-" && ::fstat(fd, &in_stat) == 0 && ::fstat(1, &out_stat) == 0 &&
      S_ISREG(out_stat.st_mode) && in_stat.st_dev == out_stat.st_dev &&
      in_stat.st_ino == out_stat.st_ino) {
    throw UsageError{"standard output is the input itself"};
  }

  const unsigned jobs =
      run.jobs != 0 ? run.jobs : std::max(1u, std::thread::hardware_concurrency());
  ChunkFlow flow(jobs == 1 ? 1 : 2 * jobs + 2);
  const bool threaded = jobs > 1;
  TapeWorker worker;

  // One thread prices each chunk as it is read; several threads price
  // while the reader reads on and this thread writes.
  Destination destination(run.output_path);
  TapeWriter writer{destination};
  TapeColumns columns;
  bool any_failed = false;
  std::string read_error;
  const auto price_and_write = [&](TapeChunk* chunk) {
    PriceChunk(columns, *chunk, worker);
    any_failed |= chunk->any_failed;
    writer.Write(chunk->out);
    if (!chunk->error.empty() && read_error.empty()) read_error = chunk->error;
    flow.PutFree(chunk);
    if (writer.status != WriteStatus::Ok || !read_error.empty()) flow.Cancel();
  };
  TapeReader reader(
      fd, [&] { return flow.TakeFree(); },
      [&](TapeChunk* chunk) {
        if (threaded) {
          flow.PutFull(chunk);
        } else {
          price_and_write(chunk);
        }
      });

  std::vector<std::string> header;
  if (!reader.ReadHeader(header)) {
    Say(reader.error());
    return kExitCalculationError;
  }
  columns = MatchColumns(*run.calculation, header, run.defaults);
  // Opening the output truncates it: it must not be the tape being read.
  if (!destination.to_stdout() && ::fstat(fd, &in_stat) == 0 &&
      ::stat(run.output_path.c_str(), &out_stat) == 0 && in_stat.st_dev == out_stat.st_dev &&
      in_stat.st_ino == out_stat.st_ino) {
    throw UsageError{"-o " + run.output_path + " is the input itself"};
  }
  if (!destination.Open()) {
    Say("cannot write to " + destination.Name() + ": " + std::strerror(errno));
    return kExitCalculationError;
  }
  std::string head;
  AppendTapeHeader(columns, header, head);
  writer.Write(head);

  if (!threaded) {
    if (!reader.ReadRecords() && read_error.empty()) read_error = reader.error();
    return Finish(writer, read_error, any_failed);
  }

  std::string reading_error;
  std::thread reading([&] {
    if (!reader.ReadRecords()) reading_error = reader.error();
    flow.ReadingDone();
  });
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < jobs; ++i) {
    workers.emplace_back([&] {
      TapeWorker own;
      while (TapeChunk* chunk = flow.TakeFull()) {
        PriceChunk(columns, *chunk, own);
        flow.PutPriced(chunk);
      }
    });
  }
  // After a malformed record nothing more is written.
  while (TapeChunk* chunk = flow.TakePriced()) {
    if (read_error.empty()) {
      any_failed |= chunk->any_failed;
      writer.Write(chunk->out);
      read_error = chunk->error;
    }
    if (writer.status != WriteStatus::Ok || !read_error.empty()) flow.Cancel();
    flow.PutFree(chunk);
  }
  reading.join();
  for (std::thread& thread : workers) thread.join();
  if (read_error.empty()) read_error = reading_error;
  return Finish(writer, read_error, any_failed);
}

}  // namespace debtrix
