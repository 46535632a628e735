// The protocol's typed records as JSON and back: the one place where the
// language server's values meet JSON. Reading is strict where the server
// needs a value (a `bad_params` names what is missing) and lenient where a
// client may send less (a diagnostic it kept without its data).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tool/editor/protocol.h"

// Thrown for params that lack what the method needs.
struct bad_params {
  std::string why;
};

nlohmann::json to_json(text_position p);
nlohmann::json to_json(const text_range& r);
nlohmann::json to_json(const location& l);
nlohmann::json to_json(const diagnostic& d);
nlohmann::json to_json(const publication& p);
nlohmann::json to_json(const document_symbol& s);
nlohmann::json to_json(const symbol_information& s);
nlohmann::json to_json(const completion_item& c);
nlohmann::json to_json(const text_edit& e);
// `request` is the request's context.diagnostics, sent back as they came.
nlohmann::json to_json(const code_action& a, const nlohmann::json& request);
template <class T>
nlohmann::json to_json(const std::vector<T>& items) {
  nlohmann::json out = nlohmann::json::array();
  for (const T& i : items) out.push_back(to_json(i));
  return out;
}

// A JSON text as it goes out; bytes that are not UTF-8 become U+FFFD.
std::string json_text(const nlohmann::json& j);

// The member `name` of `j`; a bad_params when there is none.
const nlohmann::json& member(const nlohmann::json& j, const char* name);
std::string string_member(const nlohmann::json& j, const char* name);
text_position position_member(const nlohmann::json& j, const char* name);
text_range range_member(const nlohmann::json& j, const char* name);

// A range as the client sent it, or none when it is no range.
std::optional<text_range> range_of(const nlohmann::json& j);
// A diagnostic as the client sends it back in a code action request; none
// when it is not one of this server's.
std::optional<diagnostic> client_diagnostic(const nlohmann::json& j);

// A change of textDocument/didChange: a range replaced, or the whole text.
struct text_change {
  std::optional<text_range> range;
  std::string text;
};
std::vector<text_change> changes_member(const nlohmann::json& params);

// Messages: an answer, an error answer, a notification, a request.
nlohmann::json result_message(const nlohmann::json& id, nlohmann::json result);
nlohmann::json error_message(const nlohmann::json& id, const request_error& e);
nlohmann::json notification_message(const std::string& method, nlohmann::json params);
nlohmann::json request_message(const std::string& id, const std::string& method,
                               nlohmann::json params);
