// The editor's side of a finding: whether it stands on text the build
// passes over (shown as unnecessary) and the sure fix a quick fix applies.
// Both are worked out when the document is built, from the rendered finding
// and the editor's text, and go out with the diagnostic, so that a code
// action request only checks that the text still holds what the fix
// replaces.
#pragma once

#include <cstdint>
#include <optional>

#include "tool/diagnostics/rendered.h"
#include "tool/editor/editor_text.h"
#include "tool/editor/protocol.h"

// The fixes of one document's findings. The fixes that cover the whole
// document (its tabs, its line ends) and where its header ends are worked
// out once, whatever the number of findings.
class finding_fixes {
 public:
  finding_fixes(const editor_text& text, position_encoding e) : text_(text), e_(e) {}

  // Sets the tag and the fix of `d` (its range already set, in the client's
  // units) for the rendered finding `r`.
  void add_editor_side(diagnostic& d, const rendered_diagnostic& r);

 private:
  std::optional<sure_fix> tabs_to_spaces() const;
  std::optional<sure_fix> line_ends_to_crlf() const;
  std::optional<sure_fix> moved_to_header(uint32_t row);
  std::optional<sure_fix> fix_for(const rendered_diagnostic& r, text_range range,
                                  bool& tagged);

  const editor_text& text_;
  position_encoding e_;
  // Worked out on first use.
  std::optional<std::optional<sure_fix>> tabs_, crlf_;
  // The first section line after "[generale]", where the reader ends the
  // header, and the "[generale]" line (none: not yet looked for or none).
  std::optional<std::optional<uint32_t>> generale_, header_end_;
};
