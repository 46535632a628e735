// The framing of the language server protocol: each message a header
// ("Content-Length: N", other fields passed over) and a blank line, then N
// bytes of JSON. The reader takes the bytes as they come, in pieces of any
// size, and gives back whole messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class message_reader {
 public:
  // The longest body taken: far more than any document an author writes.
  static constexpr size_t largest_body = size_t{64} << 20;

  void feed(std::string_view bytes) { buffer_.append(bytes); }

  enum class result {
    none,       // no whole message yet
    message,    // `body` holds the next message
    malformed,  // a header without a length (or a length too large): passed over
  };
  result next(std::string& body);

 private:
  std::string buffer_;
  size_t start_ = 0;  // where the next header begins in buffer_
};

// `body` with its header, as it goes out.
std::string frame(std::string_view body);
