#include "tool/editor/lsp_framing.h"

#include <cctype>

namespace {

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value of Content-Length in a header block; npos when there is none
// or it is not a number within the limit.
size_t content_length(std::string_view header, size_t largest) {
  size_t length = std::string_view::npos;
  while (!header.empty()) {
    const size_t end = header.find("\r\n");
    const std::string_view field = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 2);
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos) return std::string_view::npos;
    if (!same_letters(trimmed(field.substr(0, colon)), "Content-Length")) continue;
    const std::string_view value = trimmed(field.substr(colon + 1));
    if (value.empty() || value.size() > 12) return std::string_view::npos;
    size_t n = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return std::string_view::npos;
      n = n * 10 + static_cast<size_t>(c - '0');
    }
    if (n > largest) return std::string_view::npos;
    length = n;
  }
  return length;
}

}  // namespace

message_reader::result message_reader::next(std::string& body) {
  // What was taken is dropped once it is most of the buffer.
  if (start_ > 0 && start_ * 2 >= buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  const size_t blank = buffer_.find("\r\n\r\n", start_);
  if (blank == std::string::npos) {
    // A header is a few short lines; one that never ends is no header.
    if (buffer_.size() - start_ > 4096) {
      start_ = buffer_.size();
      return result::malformed;
    }
    return result::none;
  }
  const size_t length = content_length(
      std::string_view(buffer_).substr(start_, blank - start_), largest_body);
  const size_t body_start = blank + 4;
  if (length == std::string_view::npos) {
    start_ = body_start;
    return result::malformed;
  }
  if (buffer_.size() - body_start < length) return result::none;
  body.assign(buffer_, body_start, length);
  start_ = body_start + length;
  return result::message;
}

std::string frame(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out.append(body);
  return out;
}
