// The editor's side of a finding: the tags it is shown with and the sure fix
// a quick fix applies. Both are worked out when the document is built, from
// the rendered finding and the editor's text, and go out with the
// diagnostic: the fix in its `data`, so that a code action request only
// checks that the text still holds what the fix replaces.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tool/diagnostics/rendered.h"
#include "tool/editor/editor_text.h"

// The protocol's diagnostic tags.
constexpr int tag_unnecessary = 1;

// Adds to `diagnostic` (its range already set, in the client's units) the
// tags of `r` and, where there is one, its fix as `data`. A finding on text
// the build ignores is tagged unnecessary.
void add_editor_side(nlohmann::json& diagnostic, const rendered_diagnostic& r,
                     const editor_text& text, position_encoding e);

// What to offer for the code actions `only` admits (the request's
// context.only, null for all): a quick fix for each of `diagnostics` (the
// request's) whose fix still fits `text`, and, where the document has more
// than one sure fix or the client asks for it, one source action applying
// every sure fix among `published`, the document's findings as last
// published.
nlohmann::json offered_actions(const nlohmann::json& diagnostics,
                               const nlohmann::json& only, const std::string& uri,
                               const editor_text& text, position_encoding e,
                               const nlohmann::json& published);
