#include "cli/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace debtrix {

WriteStatus WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EPIPE ? WriteStatus::PipeClosed : WriteStatus::Failed;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return WriteStatus::Ok;
}

Destination::~Destination() {
  if (open_file_) ::close(fd_);
}

std::string Destination::Name() const {
  return to_stdout() ? "standard output" : path_;
}

bool Destination::Open() {
  if (to_stdout()) return true;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    fd_ = 1;
    return false;
  }
  open_file_ = true;
  return true;
}

WriteStatus Destination::Close() {
  if (!open_file_) return WriteStatus::Ok;
  open_file_ = false;
  return ::close(fd_) == 0 ? WriteStatus::Ok : WriteStatus::Failed;
}

HeldOutput::~HeldOutput() {
  if (spill_ != nullptr) std::fclose(spill_);
}

bool HeldOutput::Spill() {
  if (buffer_.size() < kHoldInMemory) return true;
  if (spill_ == nullptr) {
    spill_ = std::tmpfile();
    if (spill_ == nullptr) return false;
  }
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), spill_) != buffer_.size()) return false;
  buffer_.clear();
  return true;
}

WriteStatus HeldOutput::CopyTo(Destination& destination) {
  if (spill_ != nullptr) {
    if (std::fflush(spill_) != 0 || std::fseek(spill_, 0, SEEK_SET) != 0) {
      return WriteStatus::Failed;
    }
    std::string block(size_t{1} << 20, '\0');
    for (;;) {
      const size_t n = std::fread(block.data(), 1, block.size(), spill_);
      if (n == 0) break;
      const WriteStatus status = destination.Write(std::string_view(block.data(), n));
      if (status != WriteStatus::Ok) return status;
    }
    if (std::ferror(spill_)) return WriteStatus::Failed;
  }
  return destination.Write(buffer_);
}

}  // namespace debtrix
