// A document as the editor holds it (UTF-8, positions as lines and
// characters counted in the client's units) and as it would be saved
// (Windows-1252), with the way from a place in one to the same place in the
// other. Each character of the editor's text is one byte of the saved text,
// so that a column of the built document is a count of characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tool/editor/protocol.h"

class editor_text {
 public:
  explicit editor_text(std::string utf8 = "");

  const std::string& text() const { return text_; }
  uint32_t lines() const { return static_cast<uint32_t>(starts_.size()); }

  // The byte of the text at `p`: a line past the last is the end of the
  // text, a character past the line's end is the line's end, and one inside
  // a character is that character's start.
  size_t offset(text_position p, position_encoding e) const;

  // The position of the character `column` (0-based, in characters) of
  // line `line` (0-based); past the line's end, its end.
  text_position position(uint32_t line, uint32_t column, position_encoding e) const;

  // Line `line`'s text (0-based) without its end, and where it starts.
  std::string_view line_text(uint32_t line) const;
  size_t line_start(uint32_t line) const { return starts_[line]; }

  // Replaces the text between `from` and `to` with `with` (an incremental
  // change).
  void replace(text_position from, text_position to, std::string_view with,
               position_encoding e);

 private:
  void index();

  std::string text_;
  std::vector<size_t> starts_;
};

// A character the editor's text holds and Windows-1252 has no form for.
struct unencodable_character {
  uint32_t line = 0;    // 0-based
  uint32_t column = 0;  // 0-based, in characters
  char32_t character = 0;
};

struct saved_text {
  std::string bytes;  // Windows-1252
  std::vector<unencodable_character> unencodable;
};

// The editor's text as it would be saved: in Windows-1252, a character with
// no form there written as '?' and noted, and, when `crlf_ends` is set, each
// lone LF written as CR LF (for editors that send LF whatever the file's
// line ends are).
saved_text text_to_save(std::string_view utf8, bool crlf_ends);

// Whether a document's bytes end their lines with CR LF (going by the
// first line end).
bool crlf_line_ends(std::string_view bytes);
