// textDocument/formatting: the open document's rows in columns, as `scenario
// fmt` formats the file, proven against the other documents of its pairs
// (the editor's copies where open). A refusal is an error answer that says
// why, never an empty list of edits.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/editor/language_server.h"
#include "tool/platform/encoding.h"
#include "tool/session/source_format.h"

using nlohmann::json;

namespace {

// The protocol's code for a request that was valid but failed.
constexpr int request_failed = -32803;

json refused(const std::string& why) {
  return {{"error", {{"code", request_failed}, {"message", "cannot format: " + why}}}};
}

}  // namespace

json language_server::formatting(const json& params) const {
  json not_open;
  const open_document* o = requested(params, not_open);
  if (o == nullptr) return not_open;
  std::string problem;
  const std::optional<loaded_document> doc = load(o->path, problem);
  if (!doc) return refused(problem);
  if (!doc->unencodable.empty()) {
    return refused("the document holds characters Windows-1252 has no form for (line " +
                   std::to_string(doc->unencodable.front().line + 1) + ")");
  }
  std::vector<source_document> partners;
  for (const auto& [line, train] : pairs_of(o->path)) {
    const std::string& other = line == o->path ? train : line;
    const std::optional<loaded_document> p = load(other, problem);
    if (!p) return refused("'" + other + "': " + problem);
    partners.push_back({other, p->bytes});
  }
  const formatted_source f = format_source({o->path, doc->bytes}, partners);
  if (!f.refusal.empty()) return refused(f.refusal);
  json edits = json::array();
  if (!f.changed) return {{"result", edits}};
  // Formatting changes blanks inside lines only: each changed line is
  // replaced whole, its line end kept.
  const editor_text after(cp1252_a_utf8(f.bytes));
  const editor_text& before = o->text;
  for (uint32_t i = 0; i < before.lines() && i < after.lines(); ++i) {
    if (before.line_text(i) == after.line_text(i)) continue;
    const text_position from = before.position(i, 0, encoding_);
    const text_position to = before.position(i, UINT32_MAX, encoding_);
    edits.push_back({{"range",
                      {{"start", {{"line", from.line}, {"character", from.character}}},
                       {"end", {{"line", to.line}, {"character", to.character}}}}},
                     {"newText", std::string(after.line_text(i))}});
  }
  return {{"result", edits}};
}
