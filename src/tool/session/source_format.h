// Formatting a source document: within each block, the fields of the rows
// line up in columns. Only the blanks between a comma and the next field
// change, which the reader skips (a decimal comma, "-4,5" after a row's
// last field, keeps its digits against it, as the reader warns of it only
// so); every other byte, the line ends, the lines it does not take for rows
// (text before "[generale]", section lines, unknown rows, comments, lines
// with a dash in the keyword, blank lines) and the encoding stay as they
// are. The formatted document is then built with each document it pairs
// with, and formatting is refused unless every build makes the same files
// and the same findings at the same lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The document with each block's rows in columns: field k of every row of
// a block starts at one column, one blank past the widest field before it
// (the keyword keeps its place). Bytes in and out (Windows-1252: a byte is
// a column). A blank last field after a final comma is left as it is.
// Formatting the result again gives it back unchanged.
std::string aligned_columns(std::string_view bytes, bool line_source);

// A source document and its path, which names it a line source
// ("<line>_linea.txt") or a train source.
struct source_document {
  std::string path;
  std::string bytes;
};

struct formatted_source {
  std::string bytes;     // the formatted document; the document itself when refused
  bool changed = false;  // formatting changes it (and was not refused)
  std::string refusal;   // why it is not formatted, one line; "" when it is
};

// "" when the document `doc` changed to `changed` builds as `doc` does with
// each of `partners`: the same files when it builds, the same findings
// (tabs aside) at the same lines, the same outcome; else why not, one line.
// With no partner there is nothing to prove it with, and that is said.
std::string build_unchanged(const source_document& doc, std::string_view changed,
                            const std::vector<source_document>& partners);

// Formats `doc` and proves it against each of `partners` (the other
// documents of its pairs, as they are): built before and after in memory,
// nothing written. A document formatting leaves unchanged needs no partner.
formatted_source format_source(const source_document& doc,
                               const std::vector<source_document>& partners);
