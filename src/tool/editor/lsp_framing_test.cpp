#include "tool/editor/lsp_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Everything the reader gives for `input` fed in pieces of `piece` bytes:
// each message's body, or "!" for a malformed header.
std::vector<std::string> read_all(const std::string& input, size_t piece) {
  message_reader r;
  std::vector<std::string> got;
  for (size_t i = 0; i < input.size(); i += piece) {
    r.feed(std::string_view(input).substr(i, piece));
    std::string body;
    for (;;) {
      const message_reader::result k = r.next(body);
      if (k == message_reader::result::none) break;
      got.push_back(k == message_reader::result::message ? body : "!");
    }
  }
  return got;
}

TEST(MessageReader, WholeMessagesWhateverThePieces) {
  const std::string two = frame(R"({"a":"Città"})") + frame("{}");
  for (size_t piece : {size_t{1}, size_t{3}, size_t{17}, two.size()}) {
    EXPECT_EQ(read_all(two, piece), (std::vector<std::string>{R"({"a":"Città"})", "{}"}))
        << "pieces of " << piece;
  }
}

TEST(MessageReader, HeaderFields) {
  const struct {
    std::string input;
    std::vector<std::string> bodies;
  } cases[] = {
      // Other fields are passed over, the name's case too.
      {"content-length: 2\r\nContent-Type: application/vscode-jsonrpc; "
       "charset=utf-8\r\n\r\n{}",
       {"{}"}},
      {"Content-Type: x\r\nContent-Length:  2 \r\n\r\n[]", {"[]"}},
      // No length, a length that is no number, a length too large: the
      // header is passed over and the next message read.
      {"Content-Type: x\r\n\r\n" + frame("1"), {"!", "1"}},
      {"Content-Length: 1x\r\n\r\n" + frame("2"), {"!", "2"}},
      {"Content-Length: 99999999999\r\n\r\n" + frame("3"), {"!", "3"}},
      {"garbage\r\n\r\n" + frame("4"), {"!", "4"}},
      // A body that has not all come yet.
      {"Content-Length: 10\r\n\r\n{}", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_all(c.input, 5), c.bodies) << c.input;
}

TEST(MessageReader, AHeaderThatNeverEndsIsDropped) {
  message_reader r;
  r.feed(std::string(5000, 'x'));
  std::string body;
  EXPECT_EQ(r.next(body), message_reader::result::malformed);
  r.feed(frame("{}"));
  EXPECT_EQ(r.next(body), message_reader::result::message);
  EXPECT_EQ(body, "{}");
}

}  // namespace
