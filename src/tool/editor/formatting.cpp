// Formatting: the open document's rows in columns, as `scenario fmt`
// formats the file, proven against the other documents of its pairs (the
// editor's copies where open). A refusal says why, never an empty list of
// edits.
#include "tool/editor/features.h"
#include "tool/platform/encoding.h"
#include "tool/session/source_format.h"

namespace {

request_error refused(const std::string& why) {
  return {error_code::request_failed, "cannot format: " + why};
}

}  // namespace

std::variant<std::vector<text_edit>, request_error> formatting(
    const feature_document& d, const document_reader& documents) {
  const std::string& path = d.document.path;
  std::string problem;
  const std::optional<loaded_document> doc = documents.load(path, problem);
  if (!doc) return refused(problem);
  if (!doc->unencodable.empty()) {
    return refused("the document holds characters Windows-1252 has no form for (line " +
                   std::to_string(doc->unencodable.front().line + 1) + ")");
  }
  std::vector<source_document> partners;
  for (const auto& [line, train] : documents.pairs_of(path)) {
    const std::string& other = line == path ? train : line;
    const std::optional<loaded_document> p = documents.load(other, problem);
    if (!p) return refused("'" + other + "': " + problem);
    partners.push_back({other, p->bytes});
  }
  const formatted_source f = format_source({path, doc->bytes}, partners);
  if (!f.refusal.empty()) return refused(f.refusal);
  std::vector<text_edit> edits;
  if (!f.changed) return edits;
  // Formatting changes blanks inside lines only: each changed line is
  // replaced whole, its line end kept.
  const editor_text after(cp1252_a_utf8(f.bytes));
  const editor_text& before = d.document.text;
  for (uint32_t i = 0; i < before.lines() && i < after.lines(); ++i) {
    if (before.line_text(i) == after.line_text(i)) continue;
    edits.push_back(
        {{before.position(i, 0, d.encoding), before.position(i, UINT32_MAX, d.encoding)},
         std::string(after.line_text(i))});
  }
  return edits;
}
