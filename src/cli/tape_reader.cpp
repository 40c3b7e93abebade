#include "cli/tape_reader.h"

#include <csv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace debtrix {
namespace {

constexpr size_t kBlock = size_t{1} << 20;

// No blank is trimmed: a field's bytes are the answer as typed.
int NoBlanks(unsigned char) {
  return 0;
}

}  // namespace

TapeReader::TapeReader(int fd, std::function<TapeChunk*()> next_chunk,
                       std::function<void(TapeChunk*)> full_chunk)
    : fd_(fd), next_chunk_(std::move(next_chunk)), full_chunk_(std::move(full_chunk)) {}

bool TapeReader::ReadBlock() {
  block_.resize(kBlock);
  for (;;) {
    const ssize_t got = ::read(fd_, block_.data(), block_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = std::string("cannot read the input: ") + std::strerror(errno);
      block_.clear();
      return false;
    }
    block_.resize(static_cast<size_t>(got));
    block_used_ = 0;
    return got > 0;
  }
}

size_t TapeReader::NextRecordEnd(size_t at) {
  const char* bytes = block_.data();
  const size_t size = block_.size();
  for (; at < size; ++at) {
    const char c = bytes[at];
    if (after_cr_) {
      after_cr_ = false;
      // CR LF ends the record after the LF; a CR alone ends it at once.
      if (c == '\n') {
        ++line_;
        return at + 1;
      }
      return at;
    }
    if (c == '"') {
      in_quotes_ = !in_quotes_;
    } else if (!in_quotes_) {
      if (c == '\n') {
        ++line_;
        return at + 1;
      }
      if (c == '\r') after_cr_ = true;
    } else if (c == '\n') {
      ++line_;
    }
  }
  return std::string::npos;
}

bool TapeReader::ReadHeader(std::vector<std::string>& header) {
  std::string record;
  for (;;) {
    if (block_used_ == block_.size() && !ReadBlock()) break;
    const size_t end = NextRecordEnd(block_used_);
    if (end == std::string::npos) {
      record.append(block_, block_used_);
      block_used_ = block_.size();
      continue;
    }
    record.append(block_, block_used_, end - block_used_);
    block_used_ = end;
    // A blank line before the header is no header.
    if (record.find_first_not_of("\r\n") != std::string::npos) break;
    record.clear();
  }
  if (!error_.empty()) return false;
  if (record.find_first_not_of("\r\n") == std::string::npos) {
    error_ = "the input has no header";
    return false;
  }
  RecordParser parser;
  size_t records = 0;
  struct Names {
    std::vector<std::string>* header;
  } names{&header};
  const bool ok = parser.Parse(
      record,
      [](void* context, const RecordParser& p) {
        auto& out = *static_cast<Names*>(context)->header;
        for (size_t f = 0; f < p.fields(); ++f) out.emplace_back(p.Field(f));
      },
      &names, records);
  if (!ok) {
    error_ = "malformed CSV in the header";
    return false;
  }
  // A byte-order mark before the first name is not part of it.
  if (!header.empty() && header[0].starts_with("\xEF\xBB\xBF")) header[0].erase(0, 3);
  return true;
}

bool TapeReader::ReadRecords() {
  TapeChunk* chunk = next_chunk_();
  size_t index = 0;
  while (chunk != nullptr) {
    chunk->index = index++;
    chunk->first_line = line_;
    // Whole records until the chunk is large enough or the input ends. A
    // run of bytes with no quote that ends before the chunk's size holds no
    // place to cut: the quote state stays as it is, and the run is taken
    // whole with its line feeds counted. The cut itself is found record by
    // record, so that the chunks are the same either way.
    bool ended = false;
    while (chunk->in.size() < TapeChunk::kBytes) {
      if (block_used_ == block_.size() && !ReadBlock()) {
        ended = true;
        break;
      }
      const char* const from = block_.data() + block_used_;
      const size_t want =
          std::min(block_.size() - block_used_, TapeChunk::kBytes - 1 - chunk->in.size());
      size_t end;
      if (want > 0 && std::memchr(from, '"', want) == nullptr) {
        line_ += static_cast<size_t>(std::count(from, from + want, '\n'));
        after_cr_ = !in_quotes_ && from[want - 1] == '\r';
        end = block_used_ + want;
      } else {
        end = NextRecordEnd(block_used_);
        // Past the size, cut at the next record end; otherwise take the block.
        if (end == std::string::npos) end = block_.size();
      }
      chunk->in.append(block_, block_used_, end - block_used_);
      block_used_ = end;
    }
    // Finish the record under way.
    while (!ended && block_used_ <= block_.size()) {
      if (block_used_ == block_.size() && !ReadBlock()) {
        ended = true;
        break;
      }
      const size_t end = NextRecordEnd(block_used_);
      if (end != std::string::npos) {
        chunk->in.append(block_, block_used_, end - block_used_);
        block_used_ = end;
        break;
      }
      chunk->in.append(block_, block_used_);
      block_used_ = block_.size();
    }
    full_chunk_(chunk);
    if (ended) break;
    chunk = next_chunk_();
  }
  return error_.empty();
}

RecordParser::RecordParser() : parser_(new ::csv_parser) {
  csv_init(parser_, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_space_func(parser_, NoBlanks);
}

RecordParser::~RecordParser() {
  csv_free(parser_);
  delete parser_;
}

void RecordParser::FieldEnd(void* data, size_t length, void* self) {
  auto& parser = *static_cast<RecordParser*>(self);
  if (data != nullptr) parser.bytes_.append(static_cast<const char*>(data), length);
  parser.ends_.push_back(parser.bytes_.size());
}

void RecordParser::RecordEnd(int, void* self) {
  auto& parser = *static_cast<RecordParser*>(self);
  ++parser.records_;
  parser.on_record_(parser.context_, parser);
  parser.bytes_.clear();
  parser.ends_.clear();
}

bool RecordParser::Parse(std::string_view bytes, OnRecord on_record, void* context,
                         size_t& records) {
  on_record_ = on_record;
  context_ = context;
  records_ = 0;
  bytes_.clear();
  ends_.clear();
  const size_t parsed = csv_parse(parser_, bytes.data(), bytes.size(), FieldEnd, RecordEnd, this);
  bool ok = parsed == bytes.size();
  // Ends the last record and readies the parser for the next chunk; after
  // an error the record under way is dropped.
  if (ok) {
    ok = csv_fini(parser_, FieldEnd, RecordEnd, this) == 0;
  } else {
    csv_fini(parser_, nullptr, nullptr, nullptr);
  }
  records = records_;
  bytes_.clear();
  ends_.clear();
  return ok;
}

}  // namespace debtrix
