#include "cli/output.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <system_error>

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

namespace {

// Six letters and digits for a new file's name, from the kernel's random
// source (the clock and the process id, should that fail).
std::string RandomSuffix() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    uint64_t mixed = static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() * 0x9E3779B97F4A7C15ull ^
        static_cast<uint64_t>(::getpid()));
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mixed);
      mixed = mixed >> 8 | mixed << 56;
    }
  }
  std::string suffix;
  for (const unsigned char b : bytes) suffix += kLetters[b % kLetters.size()];
  return suffix;
}

// "dir/name" -> "dir", "name" -> ".", "/name" -> "/".
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Destination::~Destination() {
  Discard();
}

std::string Destination::Name() const {
  return to_stdout() ? "standard output" : path_;
}

bool Destination::Open() {
  if (fd_ >= 0) return true;
  if (to_stdout()) {
    fd_ = 1;
    return true;
  }
  struct stat found {};
  const bool exists = ::stat(path_.c_str(), &found) == 0;
  if (exists && !S_ISREG(found.st_mode)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd_ >= 0;
  }
  target_ = path_;
  if (exists) {
    // A link is followed: the file it names is replaced, not the link.
    struct stat link {};
    if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char* real = ::realpath(path_.c_str(), nullptr);
      if (real == nullptr) return false;
      target_ = real;
      std::free(real);
    }
    // A file this run may not write to is not replaced either.
    if (::access(target_.c_str(), W_OK) != 0) return false;
  }
  const size_t slash = target_.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  static constexpr std::string_view kMark = ".debtrix-XXXXXX";
  name.resize(std::min<size_t>(name.size(), NAME_MAX - 1 - kMark.size()));
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    std::string temp = directory + "." + name + ".debtrix-" + RandomSuffix();
    fd_ = removal_.Create(temp);
    if (fd_ >= 0) {
      temp_ = std::move(temp);
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (fd_ < 0) return false;
  // A small file's pages go quickly enough with the rename.
  if (exists && found.st_size >= kLetGoFrom) LetGoOfReplacedPages(found);
  // A file replaced keeps its permissions; a new one has those that the
  // umask gives.
  if (exists) ::fchmod(fd_, found.st_mode & 0777);
  return true;
}

WriteStatus Destination::Write(std::string_view bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    return WriteStatus::Failed;
  }
  const WriteStatus status = WriteAll(fd_, bytes);
#ifdef SYNC_FILE_RANGE_WRITE
  // The new file goes to the disk as it is written, so that Commit's fsync
  // waits only for the last of it, not for all of a long output at once.
  // Only a start: a failure here shows at the fsync.
  written_ += bytes.size();
  if (status == WriteStatus::Ok && !temp_.empty() && written_ - flushed_ >= kFlushEvery) {
    ::sync_file_range(fd_, static_cast<off_t>(flushed_), static_cast<off_t>(written_ - flushed_),
                      SYNC_FILE_RANGE_WRITE);
    flushed_ = written_;
  }
#endif
  return status;
}

// The file to be replaced has its cached pages let go of now, on a thread
// of its own, while the output is worked out: otherwise the rename that
// replaces it stops until the kernel has dropped every one of them (about
// 5 ms for a 50 MB tape's output). Its bytes on the disk are untouched,
// and the file stays whole until the rename; where no thread can be had,
// the rename does it as before.
void Destination::LetGoOfReplacedPages(const struct stat& found) {
  try {
    releasing_ = std::thread([target = target_, device = found.st_dev, inode = found.st_ino] {
      const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      if (fd < 0) return;
      struct stat now {};
      if (::fstat(fd, &now) == 0 && now.st_dev == device && now.st_ino == inode) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      }
      ::close(fd);
    });
  } catch (const std::system_error&) {
  }
}

WriteStatus Destination::Commit() {
  if (fd_ < 0) {
    errno = EBADF;
    return WriteStatus::Failed;
  }
  if (to_stdout()) {
    fd_ = -1;
    return WriteStatus::Ok;
  }
  const int fd = fd_;
  fd_ = -1;
  if (temp_.empty()) return ::close(fd) == 0 ? WriteStatus::Ok : WriteStatus::Failed;
  if (releasing_.joinable()) releasing_.join();
  if (::fsync(fd) != 0) {
    const int saved_errno = errno;
    ::close(fd);
    Discard();
    errno = saved_errno;
    return WriteStatus::Failed;
  }
  if (::close(fd) != 0) {
    Discard();
    return WriteStatus::Failed;
  }
  const bool renamed = removal_.Disarm([&] {
    if (::rename(temp_.c_str(), target_.c_str()) == 0) return true;
    const int saved_errno = errno;
    ::unlink(temp_.c_str());
    errno = saved_errno;
    return false;
  });
  temp_.clear();
  if (!renamed) return WriteStatus::Failed;
  // The rename reaches the disk with its directory. The file is in place
  // either way, and some file systems refuse to sync a directory, so this
  // is no failure.
  const int directory = ::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  return WriteStatus::Ok;
}

void Destination::Discard() {
  const int saved_errno = errno;
  if (releasing_.joinable()) releasing_.join();
  if (fd_ >= 0 && !to_stdout()) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  removal_.Disarm();
  errno = saved_errno;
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
