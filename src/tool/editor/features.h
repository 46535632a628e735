// What the editor offers on an open document, as plain functions over the
// document, its findings as last published and its pair as last built:
// nothing here knows JSON or the protocol's messages. A new feature is one
// function here and one line in the server's handler table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tool/editor/built_pair.h"
#include "tool/editor/documents.h"
#include "tool/editor/protocol.h"

// An open document as the features see it.
struct feature_document {
  const open_document& document;
  position_encoding encoding;
  const std::vector<diagnostic>& findings;  // as last published, each once
  const pair_landings* landings;            // null when its pair was not built
};

// The row at `at` read with its values (the whole row on its keyword, the
// field at the cursor elsewhere), where it landed, and the findings there
// explained. Markdown; nothing where there is nothing to say.
std::optional<std::string> hover(const feature_document& d, text_position at);

// From a row in a conflict to the row that first took its place.
std::optional<location> definition(const feature_document& d, text_position at);

// The block names after '[', the keywords of the block at a line start, the
// field at the cursor and its values inside a row.
std::vector<completion_item> completion(const feature_document& d, text_position at);

// The blocks, and in them the stations by name and the signals and
// slowdowns by kilometre post.
std::vector<document_symbol> outline(const feature_document& d);

// The stations of the train sources in the folders of the open documents
// whose names answer `query`.
std::vector<symbol_information> workspace_symbols(const document_reader& documents,
                                                  std::string_view query,
                                                  position_encoding e);

// From a station row: the rows of its pair that lie in the station's area
// (and the row itself when `declaration`). Nothing on a line that is no
// station.
std::optional<std::vector<location>> references(const feature_document& d,
                                                const document_reader& documents,
                                                uint32_t line, bool declaration);

// A quick fix for each of `asked` (the request's diagnostics; none for one
// that is not this server's) whose fix still fits the text, and one source
// action applying every sure fix, as `only` (the kinds asked for; none for
// all) admits.
std::vector<code_action> code_actions(
    const feature_document& d, const std::vector<std::optional<diagnostic>>& asked,
    const std::optional<std::vector<std::string>>& only);

// The document's rows in columns, as `scenario fmt` formats the file, as
// edits of the editor's text; or why not.
std::variant<std::vector<text_edit>, request_error> formatting(
    const feature_document& d, const document_reader& documents);
