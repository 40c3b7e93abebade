// A short text built in place: the figure texts are written character by
// character, and a std::string checks its room for every one of them. The
// caller sizes the buffer for the longest text it can write.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace debtrix {

template <size_t kCapacity>
class TextBuffer {
 public:
  void push_back(char c) { text_[size_++] = c; }
  void append(size_t n, char c) {
    std::memset(text_ + size_, c, n);
    size_ += n;
  }
  void append(std::string_view s, size_t from = 0, size_t n = std::string_view::npos) {
    s = s.substr(from, n);
    std::memcpy(text_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  std::string_view view() const { return std::string_view(text_, size_); }

 private:
  char text_[kCapacity];
  size_t size_ = 0;
};

}  // namespace debtrix
