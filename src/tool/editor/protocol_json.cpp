/*
 * Writes the protocol records as nlohmann JSON under the protocol's member names, and reads the
 * values the server needs back from client messages. Writers leave several members out when they
 * are empty or unset. Strict readers built on member throw bad_params naming what is missing,
 * while range_of, client_diagnostic and its fix reader answer none instead. A fix travels in a
 * diagnostic's data, so client_diagnostic can rebuild it when the client sends the diagnostic
 * back.
 */
#include "tool/editor/protocol_json.h"

#include <algorithm>
#include <utility>

using nlohmann::json;

json to_json(text_position p) { return {{"line", p.line}, {"character", p.character}}; }

json to_json(const text_range& r) {
  return {{"start", to_json(r.start)}, {"end", to_json(r.end)}};
}

json to_json(const location& l) { return {{"uri", l.uri}, {"range", to_json(l.range)}}; }

json to_json(const text_edit& e) {
  return {{"range", to_json(e.range)}, {"newText", e.new_text}};
}

namespace {

// Each edit keeps its oldText beside the protocol's range and newText, in the shape client_fix
// reads back.
json fix_json(const sure_fix& f) {
  json edits = json::array();
  for (const sure_fix::edit& e : f.edits) {
    edits.push_back(
        {{"range", to_json(e.range)}, {"newText", e.new_text}, {"oldText", e.old_text}});
  }
  return {{"title", f.title},
          {"preferred", f.preferred},
          {"edits", std::move(edits)},
          {"at", to_json(f.at)},
          {"found", f.found}};
}

}  // namespace

json to_json(const diagnostic& d) {
  // Every diagnostic is marked with source "scenario", the mark client_diagnostic requires before
  // it accepts one back.
  json j = {{"range", to_json(d.range)},
            {"severity", static_cast<int>(d.severity)},
            {"source", "scenario"},
            {"message", d.message}};
  if (!d.code.empty()) j["code"] = d.code;
  if (!d.related.empty()) {
    json related = json::array();
    for (const related_information& r : d.related)
      related.push_back({{"location", to_json(r.where)}, {"message", r.message}});
    j["relatedInformation"] = std::move(related);
  }
  // Tag 1 is the protocol's Unnecessary tag.
  if (d.unnecessary) j["tags"] = json::array({1});
  if (d.fix) j["data"] = {{"fix", fix_json(*d.fix)}};
  return j;
}

json to_json(const publication& p) {
  json j = {{"uri", p.uri}, {"diagnostics", to_json(p.diagnostics)}};
  if (p.version) j["version"] = *p.version;
  return j;
}

json to_json(const document_symbol& s) {
  json j = {{"name", s.name},
            {"kind", static_cast<int>(s.kind)},
            {"range", to_json(s.range)},
            {"selectionRange", to_json(s.selection_range)}};
  // Only blocks carry children; a symbol of any other kind has no children member, even when its
  // list is not empty.
  if (s.kind == symbol_kind::name_space) j["children"] = to_json(s.children);
  return j;
}

json to_json(const symbol_information& s) {
  return {{"name", s.name},
          {"kind", static_cast<int>(s.kind)},
          {"containerName", s.container_name},
          {"location", to_json(s.where)}};
}

json to_json(const completion_item& c) {
  json j = {{"label", c.label}, {"kind", static_cast<int>(c.kind)}, {"detail", c.detail}};
  // Markdown documentation is sent as markup content even when empty; plain documentation is sent
  // only when it is not empty.
  if (c.documentation_markdown)
    j["documentation"] = {{"kind", "markdown"}, {"value", c.documentation}};
  else if (!c.documentation.empty())
    j["documentation"] = c.documentation;
  if (!c.insert_text.empty()) j["insertText"] = c.insert_text;
  if (c.format != insert_text_format::plain_text)
    j["insertTextFormat"] = static_cast<int>(c.format);
  if (!c.sort_text.empty()) j["sortText"] = c.sort_text;
  return j;
}

json to_json(const code_action& a, const json& request) {
  json diagnostics = json::array();
  // Indices past the end of the request's list are skipped, as is every index when the request is
  // no array; the action's own diagnostics follow.
  for (size_t i : a.request_diagnostics) {
    if (request.is_array() && i < request.size()) diagnostics.push_back(request[i]);
  }
  for (const diagnostic& d : a.diagnostics) diagnostics.push_back(to_json(d));
  json changes = json::object();
  for (const auto& [uri, edits] : a.changes) changes[uri] = to_json(edits);
  json j = {
      {"title", a.title}, {"kind", a.kind}, {"diagnostics", std::move(diagnostics)}};
  if (a.preferred) j["isPreferred"] = *a.preferred;
  // The edit is always present, with an empty changes object when the action has no edits.
  j["edit"] = {{"changes", std::move(changes)}};
  return j;
}

std::string json_text(const json& j) {
  // The output is compact, with non-ASCII characters kept as UTF-8 rather than escaped.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

const json& member(const json& j, const char* name) {
  // A value that is not an object has no members, so it throws as well.
  if (!j.is_object() || !j.contains(name))
    throw bad_params{std::string("no '") + name + "'"};
  return j[name];
}

std::string string_member(const json& j, const char* name) {
  const json& v = member(j, name);
  if (!v.is_string()) throw bad_params{std::string("'") + name + "' is not a string"};
  return v.get<std::string>();
}

namespace {

uint32_t number_member(const json& j, const char* name) {
  const json& v = member(j, name);
  // Unsigned numbers are clamped to UINT32_MAX, so 5000000000 reads as 4294967295. A signed number
  // is accepted when it is not negative, while -1, fractions, strings and null throw.
  if (!v.is_number_unsigned()) {
    if (v.is_number_integer() && v.get<int64_t>() >= 0) return v.get<uint32_t>();
    throw bad_params{std::string("'") + name + "' is not a position"};
  }
  return static_cast<uint32_t>(std::min<uint64_t>(v.get<uint64_t>(), UINT32_MAX));
}

}  // namespace

text_position position_member(const json& j, const char* name) {
  const json& p = member(j, name);
  return {number_member(p, "line"), number_member(p, "character")};
}

text_range range_member(const json& j, const char* name) {
  const json& r = member(j, name);
  return {position_member(r, "start"), position_member(r, "end")};
}

std::optional<text_range> range_of(const json& j) {
  // Turns the strict readers' bad_params into none, for values a client may send malformed.
  try {
    if (!j.is_object()) return std::nullopt;
    return text_range{position_member(j, "start"), position_member(j, "end")};
  } catch (const bad_params&) {
    return std::nullopt;
  }
}

namespace {

std::optional<sure_fix> client_fix(const json& d) {
  // Any missing or mistyped member makes the whole fix none, leaving the diagnostic without one.
  if (!d.contains("data") || !d["data"].is_object() || !d["data"].contains("fix"))
    return std::nullopt;
  const json& f = d["data"]["fix"];
  if (!f.is_object() || !f.contains("edits") || !f["edits"].is_array() ||
      !f.contains("title") || !f["title"].is_string() || !f.contains("at") ||
      !f.contains("found") || !f["found"].is_string())
    return std::nullopt;
  const std::optional<text_range> at = range_of(f["at"]);
  if (!at) return std::nullopt;
  sure_fix out{f["title"].get<std::string>(),
               f.value("preferred", false) == true,
               {},
               *at,
               f["found"].get<std::string>()};
  for (const json& e : f["edits"]) {
    // One malformed edit drops the whole fix rather than keeping part of it.
    if (!e.is_object() || !e.contains("range") || !e.contains("oldText") ||
        !e["oldText"].is_string() || !e.contains("newText") || !e["newText"].is_string())
      return std::nullopt;
    const std::optional<text_range> r = range_of(e["range"]);
    if (!r) return std::nullopt;
    out.edits.push_back(
        {*r, e["oldText"].get<std::string>(), e["newText"].get<std::string>()});
  }
  return out;
}

}  // namespace

std::optional<diagnostic> client_diagnostic(const json& j) {
  // Any other source gives none, since the diagnostic is not this server's.
  if (!j.is_object() || !j.contains("source") || j["source"] != "scenario")
    return std::nullopt;
  diagnostic d;
  const std::optional<text_range> r =
      j.contains("range") ? range_of(j["range"]) : std::nullopt;
  if (r) d.range = *r;
  if (j.contains("code") && j["code"].is_string()) d.code = j["code"].get<std::string>();
  if (!r) d.code.clear();  // matches no published finding
  // The fix is read on its own, so a diagnostic without a range can still bring its fix.
  d.fix = client_fix(j);
  return d;
}

std::vector<text_change> changes_member(const json& params) {
  // A missing contentChanges throws, and one that is not an array gives no changes. Each change
  // must have text, and a change without a range replaces the whole text.
  const json& changes = member(params, "contentChanges");
  std::vector<text_change> out;
  if (!changes.is_array()) return out;
  for (const json& c : changes) {
    text_change t{std::nullopt, string_member(c, "text")};
    if (c.contains("range")) t.range = range_member(c, "range");
    out.push_back(std::move(t));
  }
  return out;
}

json result_message(const json& id, json result) {
  // These are JSON-RPC 2.0 envelopes, and an answer echoes the request's id as it was sent,
  // whatever its JSON type.
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

json error_message(const json& id, const request_error& e) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", static_cast<int>(e.code)}, {"message", e.message}}}};
}

json notification_message(const std::string& method, json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json request_message(const std::string& id, const std::string& method, json params) {
  return {
      {"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}
