// The language server protocol's values as typed records: positions and
// ranges, diagnostics, symbols, completion items, edits and code actions,
// with the protocol's numbers as named enums. Only protocol_json.cpp turns
// them into JSON and back; the documents and the features work on these.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// How the client counts characters in a line: UTF-16 units (the protocol's
// default) or UTF-8 bytes.
enum class position_encoding { utf16, utf8 };

// A position of the protocol: 0-based line, then units from the line start.
struct text_position {
  uint32_t line = 0;
  uint32_t character = 0;
  bool operator==(const text_position&) const = default;
  bool operator<=(const text_position& o) const {
    return line != o.line ? line < o.line : character <= o.character;
  }
};

struct text_range {
  text_position start, end;
  bool operator==(const text_range&) const = default;
  // Both ends included, as a cursor at either end touches the range.
  bool contains(text_position p) const { return start <= p && p <= end; }
};

struct location {
  std::string uri;
  text_range range;
  bool operator==(const location&) const = default;
};

enum class diagnostic_severity { error = 1, warning = 2, information = 3, hint = 4 };

struct related_information {
  location where;
  std::string message;
  bool operator==(const related_information&) const = default;
};

// A change to a text: the range replaced, in the text before any edit.
struct text_edit {
  text_range range;
  std::string new_text;
  bool operator==(const text_edit&) const = default;
};

// The sure fix a finding carries (in the diagnostic's data): its edits with
// the text each replaces, and the finding's range and text when built, so
// that a code action can check that the document still holds them.
struct sure_fix {
  struct edit {
    text_range range;
    std::string old_text, new_text;
    bool operator==(const edit&) const = default;
  };
  std::string title;
  bool preferred = true;
  std::vector<edit> edits;
  text_range at;
  std::string found;
  bool operator==(const sure_fix&) const = default;
};

struct diagnostic {
  text_range range;
  diagnostic_severity severity = diagnostic_severity::error;
  std::string code;  // the finding's name; "" for none
  std::string message;
  std::vector<related_information> related;
  bool unnecessary = false;  // on text the build passes over
  std::optional<sure_fix> fix;
  bool operator==(const diagnostic&) const = default;
};

// The findings of one document, sent as a notification.
struct publication {
  std::string uri;
  std::optional<int64_t> version;
  std::vector<diagnostic> diagnostics;
};

enum class symbol_kind { file = 1, module = 2, name_space = 3, class_ = 5, event = 24 };

struct document_symbol {
  std::string name;
  symbol_kind kind = symbol_kind::name_space;
  text_range range, selection_range;
  std::vector<document_symbol> children;
};

struct symbol_information {
  std::string name;
  symbol_kind kind = symbol_kind::class_;
  std::string container_name;
  location where;
};

enum class completion_item_kind { field = 5, module = 9, keyword = 14, enum_member = 20 };
enum class insert_text_format { plain_text = 1, snippet = 2 };

struct completion_item {
  std::string label;
  completion_item_kind kind = completion_item_kind::keyword;
  std::string detail;
  std::string documentation;
  bool documentation_markdown = false;
  std::string insert_text;  // "" for the label
  insert_text_format format = insert_text_format::plain_text;
  std::string sort_text;  // "" for the label
};

struct code_action {
  std::string title;
  std::string kind;  // "quickfix", "source.fixAll"
  // The findings it fixes: those of the request by index (sent back as the
  // client sent them), or these.
  std::vector<size_t> request_diagnostics;
  std::vector<diagnostic> diagnostics;
  std::optional<bool> preferred;
  std::map<std::string, std::vector<text_edit>> changes;  // by URI
};

// The protocol's error codes.
enum class error_code {
  parse_error = -32700,
  invalid_request = -32600,
  method_not_found = -32601,
  invalid_params = -32602,
  server_not_initialized = -32002,
  request_cancelled = -32800,
  request_failed = -32803,
};

// A request that could not be answered: the error the answer carries.
struct request_error {
  error_code code = error_code::request_failed;
  std::string message;
};
