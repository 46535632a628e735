// Code actions: a quick fix for each finding whose sure fix still fits the
// text, and a source action applying every sure fix of the document.
#include <algorithm>

#include "tool/editor/features.h"

namespace {

// The text a range covers.
std::string_view covered(const editor_text& t, text_range r, position_encoding e) {
  const size_t a = t.offset(r.start, e);
  const size_t b = std::max(a, t.offset(r.end, e));
  return std::string_view(t.text()).substr(a, b - a);
}

// The fix `d` carries, when the text still holds what it replaces (the
// document may have changed since it was built).
const sure_fix* still_fits(const diagnostic& d, const editor_text& t,
                           position_encoding e) {
  if (!d.fix) return nullptr;
  // The finding's range as built: a client may send it back otherwise
  // counted.
  if (covered(t, d.fix->at, e) != d.fix->found) return nullptr;
  for (const sure_fix::edit& edit : d.fix->edits) {
    if (covered(t, edit.range, e) != edit.old_text) return nullptr;
  }
  return &*d.fix;
}

std::vector<text_edit> edits_of(const sure_fix& f) {
  std::vector<text_edit> out;
  for (const sure_fix::edit& e : f.edits) out.push_back({e.range, e.new_text});
  return out;
}

// The client's diagnostic, or the one published with the same code and
// range where the client kept no data.
const diagnostic& with_fix(const diagnostic& asked,
                           const std::vector<diagnostic>& published) {
  if (asked.fix) return asked;
  for (const diagnostic& p : published) {
    if (!asked.code.empty() && p.code == asked.code && p.range == asked.range) return p;
  }
  return asked;
}

// Every sure fix of the document at once; where two would touch the same
// text, the first. None when there is none, or only one and it was not
// asked for.
std::optional<code_action> fix_all(const feature_document& d, bool asked) {
  struct placed {
    size_t from, to;
    text_edit edit;
  };
  std::vector<placed> edits;
  code_action all;
  all.title = "Apply every sure fix";
  all.kind = "source.fixAll";
  const editor_text& t = d.document.text;
  for (const diagnostic& f : d.findings) {
    const sure_fix* fix = still_fits(f, t, d.encoding);
    if (fix == nullptr || !fix->preferred) continue;
    all.diagnostics.push_back(f);
    for (const sure_fix::edit& e : fix->edits) {
      const size_t a = t.offset(e.range.start, d.encoding);
      edits.push_back(
          {a, std::max(a, t.offset(e.range.end, d.encoding)), {e.range, e.new_text}});
    }
  }
  if (all.diagnostics.empty() || (!asked && all.diagnostics.size() < 2))
    return std::nullopt;
  std::stable_sort(edits.begin(), edits.end(),
                   [](const placed& x, const placed& y) { return x.from < y.from; });
  std::vector<text_edit>& kept = all.changes[d.document.uri];
  size_t end = 0;
  for (const placed& p : edits) {
    if (!kept.empty() && (p.from < end || (p.from == end && p.from == p.to))) continue;
    kept.push_back(p.edit);
    end = p.to;
  }
  return all;
}

}  // namespace

std::vector<code_action> code_actions(
    const feature_document& d, const std::vector<std::optional<diagnostic>>& asked,
    const std::optional<std::vector<std::string>>& only) {
  const auto admits = [&](std::string_view kind) {
    if (!only) return true;
    return std::any_of(only->begin(), only->end(), [&](const std::string& k) {
      return kind == k || kind.starts_with(k + ".");
    });
  };
  std::vector<code_action> actions;
  if (admits("quickfix")) {
    for (size_t i = 0; i < asked.size(); ++i) {
      if (!asked[i]) continue;
      const sure_fix* f =
          still_fits(with_fix(*asked[i], d.findings), d.document.text, d.encoding);
      if (f == nullptr) continue;
      code_action a{f->title, "quickfix", {i}, {}, f->preferred, {}};
      a.changes[d.document.uri] = edits_of(*f);
      actions.push_back(std::move(a));
    }
  }
  if (admits("source.fixAll")) {
    if (std::optional<code_action> all = fix_all(d, only.has_value()))
      actions.push_back(std::move(*all));
  }
  return actions;
}
