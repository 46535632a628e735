#include "tool/editor/editor_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Città" and a character outside the basic plane (two UTF-16 units, four
// UTF-8 bytes) before the place looked at.
const std::string text = "a\r\nCittà 𝄞x\nlast";

TEST(EditorText, PositionsInBothEncodings) {
  const editor_text t(text);
  ASSERT_EQ(t.lines(), 3u);
  // Character 7 of line 1 is the 'x'.
  EXPECT_EQ(t.position(1, 7, position_encoding::utf16), (text_position{1, 8}));
  EXPECT_EQ(t.position(1, 7, position_encoding::utf8), (text_position{1, 11}));
  EXPECT_EQ(t.offset({1, 8}, position_encoding::utf16), text.find('x'));
  EXPECT_EQ(t.offset({1, 11}, position_encoding::utf8), text.find('x'));
  // Past a line's end: its end; past the last line: the end of the text.
  EXPECT_EQ(t.position(0, 40, position_encoding::utf16), (text_position{0, 1}));
  EXPECT_EQ(t.offset({0, 40}, position_encoding::utf16), 1u);
  EXPECT_EQ(t.offset({9, 0}, position_encoding::utf16), text.size());
  // Inside a character: its start.
  EXPECT_EQ(t.offset({1, 5}, position_encoding::utf8), text.find("à"));
  EXPECT_EQ(t.offset({1, 7}, position_encoding::utf16), text.find("𝄞"));
}

TEST(EditorText, IncrementalChanges) {
  editor_text t(text);
  // "Città" -> "Cittadella", across the 'à' in UTF-16 units.
  t.replace({1, 4}, {1, 5}, "adella", position_encoding::utf16);
  EXPECT_EQ(t.text(), "a\r\nCittadella 𝄞x\nlast");
  // Joining two lines, in UTF-8 bytes.
  t.replace({1, 16}, {2, 0}, "", position_encoding::utf8);
  EXPECT_EQ(t.text(), "a\r\nCittadella 𝄞xlast");
  EXPECT_EQ(t.lines(), 2u);
  // An insertion that opens a line.
  t.replace({0, 1}, {0, 1}, "\nb", position_encoding::utf16);
  EXPECT_EQ(t.text(), "a\nb\r\nCittadella 𝄞xlast");
  EXPECT_EQ(t.lines(), 3u);
}

TEST(TextToSave, Windows1252AndTheFileLineEnds) {
  saved_text s = text_to_save("Città Λ\nb\r\n", false);
  EXPECT_EQ(s.bytes, "Citt\xE0 ?\nb\r\n");
  ASSERT_EQ(s.unencodable.size(), 1u);
  EXPECT_EQ(s.unencodable[0].line, 0u);
  EXPECT_EQ(s.unencodable[0].column, 6u);
  EXPECT_EQ(s.unencodable[0].character, U'Λ');

  s = text_to_save("€x\n\n𝄞", true);
  EXPECT_EQ(s.bytes, "\x80x\r\n\r\n?");
  ASSERT_EQ(s.unencodable.size(), 1u);
  EXPECT_EQ(s.unencodable[0].line, 2u);
  EXPECT_EQ(s.unencodable[0].column, 0u);

  EXPECT_TRUE(crlf_line_ends("a\r\nb\n"));
  EXPECT_FALSE(crlf_line_ends("a\nb\r\n"));
  EXPECT_FALSE(crlf_line_ends("a"));
}

}  // namespace
