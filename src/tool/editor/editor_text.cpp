/*
 * Holds an editor's UTF-8 text with the byte start of each line, so positions counted in the
 * client's units (UTF-16 units or UTF-8 bytes) can be turned into byte offsets and back. `replace`
 * edits the text through those offsets and rebuilds the line index. `text_to_save` re-encodes the
 * text to Windows-1252 one character at a time, and `crlf_line_ends` judges a file's line ends by
 * its first one.
 */
#include "tool/editor/editor_text.h"

#include <algorithm>
#include <utility>

#include "tool/platform/encoding.h"

namespace {

// The character at `i` of UTF-8 text and its length in bytes; a byte that
// starts no valid character counts as U+FFFD of one byte.
std::pair<char32_t, size_t> decode(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return {b, 1};
  size_t n = 0;
  char32_t c = 0;
  if ((b & 0xE0) == 0xC0)
    n = 2, c = b & 0x1F;
  else if ((b & 0xF0) == 0xE0)
    n = 3, c = b & 0x0F;
  else if ((b & 0xF8) == 0xF0)
    n = 4, c = b & 0x07;
  else
    return {0xFFFD, 1};
  // A sequence cut short by the end of the text counts as one bad byte, so scanning goes on at the
  // next byte.
  if (i + n > s.size()) return {0xFFFD, 1};
  for (size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return {0xFFFD, 1};
    c = (c << 6) | (t & 0x3F);
  }
  return {c, n};
}

uint32_t units(char32_t c, size_t bytes, position_encoding e) {
  if (e == position_encoding::utf8) return static_cast<uint32_t>(bytes);
  // UTF-16 needs a surrogate pair above the basic plane: '𝄞' is 4 in UTF-8 and 2 in UTF-16.
  return c >= 0x10000 ? 2 : 1;
}

}  // namespace

editor_text::editor_text(std::string utf8) : text_(std::move(utf8)) { index(); }

void editor_text::index() {
  // The first line always starts at 0, so even an empty text has one line.
  starts_.assign(1, 0);
  for (size_t i = 0; i < text_.size(); ++i) {
    // CR LF is stepped over as one line end, and a lone CR or LF also ends a line: "a\r\nb\rc"
    // gives starts {0, 3, 5}.
    if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
    if (text_[i] == '\r' || text_[i] == '\n') starts_.push_back(i + 1);
  }
}

std::string_view editor_text::line_text(uint32_t line) const {
  const size_t start = starts_[line];
  size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
  while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
  return std::string_view(text_).substr(start, end - start);
}

size_t editor_text::offset(text_position p, position_encoding e) const {
  if (p.line >= starts_.size()) return text_.size();
  const std::string_view l = line_text(p.line);
  size_t i = 0;
  uint32_t counted = 0;
  while (i < l.size()) {
    const auto [c, n] = decode(l, i);
    const uint32_t u = units(c, n, e);
    // The count stops before a character that would pass the target, so a unit inside a character
    // gives that character's start. In UTF-8, "Città" with 5 counts 4 bytes, and 'à' would make 6.
    if (counted + u > p.character) break;
    counted += u;
    i += n;
  }
  return starts_[p.line] + i;
}

text_position editor_text::position(uint32_t line, uint32_t column,
                                    position_encoding e) const {
  // A line past the last one becomes the end of the last line.
  if (line >= starts_.size()) {
    const auto last = static_cast<uint32_t>(starts_.size() - 1);
    return position(last, UINT32_MAX, e);
  }
  const std::string_view l = line_text(line);
  size_t i = 0;
  uint32_t counted = 0;
  for (uint32_t k = 0; k < column && i < l.size(); ++k) {
    const auto [c, n] = decode(l, i);
    counted += units(c, n, e);
    i += n;
  }
  return {line, counted};
}

void editor_text::replace(text_position from, text_position to, std::string_view with,
                          position_encoding e) {
  size_t a = offset(from, e);
  size_t b = offset(to, e);
  // A reversed range is swapped rather than rejected.
  if (b < a) std::swap(a, b);
  text_.replace(a, b - a, with);
  index();
}

saved_text text_to_save(std::string_view utf8, bool crlf_ends) {
  saved_text out;
  out.bytes.reserve(utf8.size() + utf8.size() / 16);
  uint32_t line = 0, column = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto [c, n] = decode(utf8, i);
    i += n;
    if (c == '\r' || c == '\n') {
      // A CR is added only before a lone LF; an existing CR LF is copied as it stands below.
      if (c == '\n' && crlf_ends) out.bytes += '\r';
      out.bytes += static_cast<char>(c);
      if (c == '\r' && i < utf8.size() && utf8[i] == '\n') {
        out.bytes += '\n';
        ++i;
      }
      ++line;
      column = 0;
      continue;
    }
    if (c < 0x80) {
      out.bytes += static_cast<char>(c);
      ++column;
      continue;
    }
    std::string one;
    aggiungi_utf8(one, c);
    const conversione_cp1252 k = utf8_a_cp1252(one);
    // Only a character that converts to a single byte is kept; anything else becomes '?' and is
    // noted at its line and character column.
    if (k.esito == esito_cp1252::fatto && k.testo.size() == 1) {
      out.bytes += k.testo;
    } else {
      out.bytes += '?';
      out.unencodable.push_back({line, column, c});
    }
    ++column;
  }
  return out;
}

bool crlf_line_ends(std::string_view bytes) {
  // Only the first line end decides, and a text with none counts as LF.
  const size_t end = bytes.find_first_of("\r\n");
  return end != std::string_view::npos && bytes[end] == '\r' && end + 1 < bytes.size() &&
         bytes[end + 1] == '\n';
}
