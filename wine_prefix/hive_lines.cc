#include "wine_prefix/hive_lines.h"

#include <span>
#include <utility>

namespace quillbax::wine {

bool Lines::Refill(std::size_t keep) {
  const std::size_t kept = text_.size() - keep;
  if (kept > kMaxLine) {
    failed_ = true;
    return false;
  }
  if (!buffer_ || (capacity_ == kChunk && 2 * kept > kChunk)) {
    // A small buffer while what is kept fills less than half of it, as a hive's lines do;
    // past that, one for the longest line and a piece. Not zero-filled: only what is read
    // into is touched, and so takes up memory.
    capacity_ = buffer_ ? kMaxLine + kChunk : kChunk;
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity_);
    if (kept > 0) std::memcpy(bigger.get(), text_.data() + keep, kept);
    buffer_ = std::move(bigger);
  } else if (keep > 0 && kept > 0) {
    std::memmove(buffer_.get(), text_.data() + keep, kept);
  }
  // As long as what is kept, so that a long line is searched a few times, not once a piece.
  const std::size_t room = std::min(std::max(kChunk, kept), capacity_ - kept);
  const std::ptrdiff_t n = read_(std::span<char>(buffer_.get() + kept, room));
  if (n < 0 || static_cast<std::size_t>(n) > left_) {
    too_large_ = n >= 0;
    failed_ = true;
    return false;
  }
  left_ -= static_cast<std::size_t>(n);
  at_end_ = n == 0;
  if (!nul_read_ && n > 0) {
    nul_read_ = std::memchr(buffer_.get() + kept, '\0', static_cast<std::size_t>(n)) != nullptr;
  }
  text_ = std::string_view(buffer_.get(), kept + static_cast<std::size_t>(n));
  pos_ = 0;
  return true;
}

}  // namespace quillbax::wine
