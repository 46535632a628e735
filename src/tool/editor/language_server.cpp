/*
 * The server's side of the editor protocol: it parses each message body, sorts it into request,
 * notification or client response, routes it by method to a feature over the open documents, and
 * turns every failure into an error answer with the request's id. handle_all parses a whole batch
 * before answering any of it, so a `$/cancelRequest` in the batch cancels the request it names
 * wherever that request stands. Requests need initialize first and are refused after shutdown.
 * Notifications change the document store and hand back what the server queued for the editor.
 * publish turns a build's publications into publishDiagnostics notifications.
 */
#include "tool/editor/language_server.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "tool/editor/protocol_json.h"
#include "tool/platform/json_nesting.h"

using nlohmann::json;

namespace {

// The throw is caught in request(), which answers with the message's id and this code.
request_failure failure(error_code code, std::string message) {
  return {{code, std::move(message)}};
}

// A feature's answer as the protocol's result.
template <class T>
json result(const std::optional<T>& r) {
  // A feature that finds nothing answers JSON null, e.g. a definition where no finding has a
  // related place.
  return r ? to_json(*r) : json(nullptr);
}
template <class T>
json result(const std::vector<T>& r) {
  return to_json(r);
}
template <class T>
json result(const std::variant<T, request_error>& r) {
  // A feature's refusal is thrown, not returned, so request() sends it as an error answer with the
  // feature's own code and message rather than as a result.
  if (const request_error* e = std::get_if<request_error>(&r)) throw request_failure{*e};
  return result(std::get<T>(r));
}
json hover_result(const std::optional<std::string>& shown) {
  if (!shown) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", *shown}}}};
}

// None when the client names no kinds, so every kind stays open to code_actions; an "only" array
// with no strings gives an empty list, which differs from none.
std::optional<std::vector<std::string>> kinds_asked(const json& context) {
  if (!context.contains("only") || !context["only"].is_array()) return std::nullopt;
  std::vector<std::string> kinds;
  for (const json& k : context["only"]) {
    if (k.is_string()) kinds.push_back(k.get<std::string>());
  }
  return kinds;
}

json code_action_result(const language_server& s, const json& p) {
  const feature_document d = s.document(p);
  const json& context = member(p, "context");
  const json& asked = member(context, "diagnostics");
  // One entry for each diagnostic the client sent, including ones client_diagnostic cannot read
  // (nullopt), so `typed` and `asked` match index for index.
  std::vector<std::optional<diagnostic>> typed;
  if (asked.is_array()) {
    for (const json& a : asked) typed.push_back(client_diagnostic(a));
  }
  json out = json::array();
  for (const code_action& a : code_actions(d, typed, kinds_asked(context)))
    out.push_back(to_json(a, asked));
  return out;
}

// A missing, non-object or non-string query gives "", the same as an empty query.
std::string query_of(const json& p) {
  return p.is_object() && p.contains("query") && p["query"].is_string()
             ? p["query"].get<std::string>()
             : "";
}

bool declaration_asked(const json& p) {
  return p.contains("context") && p["context"].is_object() &&
         p["context"].value("includeDeclaration", false);
}

// The requests after initialize, each by its method: a new feature is one
// line here.
using request_handler = json (*)(language_server&, const json& params);
// The lambdas capture nothing, so each converts to a plain function pointer; a method not in the
// map is answered method_not_found.
const std::map<std::string_view, request_handler> requests = {
    {"shutdown", [](language_server& s, const json&) { return s.shutdown(); }},
    {"textDocument/hover",
     [](language_server& s, const json& p) {
       // The hover text goes out as markdown contents; no text gives null.
       return hover_result(hover(s.document(p), position_member(p, "position")));
     }},
    {"textDocument/completion",
     [](language_server& s, const json& p) {
       return result(completion(s.document(p), position_member(p, "position")));
     }},
    {"textDocument/definition",
     [](language_server& s, const json& p) {
       return result(definition(s.document(p), position_member(p, "position")));
     }},
    {"textDocument/documentSymbol",
     [](language_server& s, const json& p) { return result(outline(s.document(p))); }},
    {"textDocument/codeAction",
     [](language_server& s, const json& p) { return code_action_result(s, p); }},
    {"textDocument/formatting",
     [](language_server& s, const json& p) {
       return result(formatting(s.document(p), s.documents()));
     }},
    {"workspace/symbol",
     [](language_server& s, const json& p) {
       return result(workspace_symbols(s.documents(), query_of(p), s.encoding()));
     }},
    {"textDocument/references",
     [](language_server& s, const json& p) {
       // References are looked for by the cursor's row only; its character is not used.
       return result(references(s.document(p), s.documents(),
                                position_member(p, "position").line,
                                declaration_asked(p)));
     }},
};

// The notifications after initialize, each by its method.
using notification_handler = void (*)(language_server&, const json& params);
// A method not in this map is passed over silently, as notifications have no answer.
const std::map<std::string_view, notification_handler> notifications = {
    {"initialized", [](language_server& s, const json&) { s.initialized(); }},
    {"textDocument/didOpen",
     [](language_server& s, const json& p) {
       const json& d = member(p, "textDocument");
       const std::string uri = string_member(d, "uri");
       const std::string path = path_of_uri(uri);
       // A uri that path_of_uri turns into no path is not opened.
       if (path.empty()) return;
       // A missing or non-integer version opens the document at version 0.
       const int64_t version =
           member(d, "version").is_number_integer() ? d["version"].get<int64_t>() : 0;
       s.documents().open(uri, path, version, string_member(d, "text"));
     }},
    {"textDocument/didChange",
     [](language_server& s, const json& p) {
       const json& d = member(p, "textDocument");
       const std::string path = path_of_uri(string_member(d, "uri"));
       // A change to a document that is not open is dropped.
       if (s.documents().find(path) == nullptr) return;
       std::optional<int64_t> version;
       if (d.contains("version") && d["version"].is_number_integer())
         version = d["version"].get<int64_t>();
       // Changes apply in the order sent, each against the text the earlier ones left, as the
       // incremental sync announced in initialize (change 2) asks.
       for (const text_change& c : changes_member(p))
         s.documents().change(path, c.range, c.text, version, s.encoding());
     }},
    {"textDocument/didSave",
     [](language_server& s, const json& p) {
       s.documents().saved(path_of_uri(string_member(member(p, "textDocument"), "uri")));
     }},
    {"textDocument/didClose",
     [](language_server& s, const json& p) {
       const std::string uri = string_member(member(p, "textDocument"), "uri");
       s.documents().close(uri, path_of_uri(uri));
     }},
    {"workspace/didChangeWatchedFiles",
     [](language_server& s, const json& p) {
       const json& changes = member(p, "changes");
       if (!changes.is_array()) return;
       for (const json& c : changes)
         s.documents().file_changed(path_of_uri(string_member(c, "uri")));
     }},
};

}  // namespace

// A document the editor has not opened is refused as invalid params, e.g. formatting an unopened
// file.
feature_document language_server::document(const json& params) const {
  const std::string uri = string_member(member(params, "textDocument"), "uri");
  const std::string path = path_of_uri(uri);
  const open_document* o = documents_.find(path);
  if (o == nullptr)
    throw failure(error_code::invalid_params, "the document is not open: " + uri);
  return {*o, encoding_, documents_.findings(path), documents_.landings(path)};
}

json language_server::initialize(const json& params) {
  // A second initialize is refused; initialized_ is set before the capabilities are read.
  if (initialized_)
    throw failure(error_code::invalid_request, "initialize was already asked");
  initialized_ = true;
  // A missing path in the client's capabilities gives the default: no encodings, or false for
  // watching.
  const json encodings =
      params.is_object()
          ? params.value("/capabilities/general/positionEncodings"_json_pointer,
                         json::array())
          : json::array();
  // Whether the editor watches files for the server when asked to.
  watch_files_ =
      params.is_object() &&
      params.value(
          "/capabilities/workspace/didChangeWatchedFiles/dynamicRegistration"_json_pointer,
          false) == json(true);
  // UTF-8 positions are taken only when the client lists "utf-8"; otherwise UTF-16 is announced.
  if (encodings.is_array() &&
      std::find(encodings.begin(), encodings.end(), json("utf-8")) != encodings.end())
    encoding_ = position_encoding::utf8;
  const json capabilities = {
      {"positionEncoding", encoding_ == position_encoding::utf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", true}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"documentSymbolProvider", true},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix", "source.fixAll"}}}},
      {"completionProvider", {{"triggerCharacters", {"[", ","}}}},
      {"documentFormattingProvider", true},
      {"workspaceSymbolProvider", true},
      {"referencesProvider", true},
  };
  // SCENARIO_VERSION is a macro supplied to this file at build time.
  return {{"capabilities", capabilities},
          {"serverInfo", {{"name", "scenario"}, {"version", SCENARIO_VERSION}}}};
}

// From here on every request is refused and every notification but exit dropped.
json language_server::shutdown() {
  shutdown_ = true;
  return nullptr;
}

void language_server::initialized() {
  // Without dynamic registration no watch is asked for, and a partner that is not open changes the
  // findings only when the server learns of it otherwise.
  if (!watch_files_) return;
  // The documents on disk: a partner that is not open is built from its
  // file, so a change to it there changes the findings.
  json watchers = json::array();
  for (const char* glob : {"**/*_linea.txt", "**/*-.txt"})
    watchers.push_back({{"globPattern", glob}});
  const json registration = {{"id", "watch-documents"},
                             {"method", "workspace/didChangeWatchedFiles"},
                             {"registerOptions", {{"watchers", watchers}}}};
  // Queued rather than sent: notification() returns to_editor_, so this registration goes out as
  // the answer to the initialized notification.
  to_editor_.push_back(
      json_text(request_message("watch-documents", "client/registerCapability",
                                {{"registrations", json::array({registration})}})));
}

std::vector<std::string> language_server::malformed_header() {
  return {json_text(error_message(
      nullptr, {error_code::parse_error, "a message header without a length"}))};
}

std::vector<std::string> language_server::handle(std::string_view body) {
  return handle_all({std::string(body)});
}

namespace {

// A message's body parsed; an error answer in `refused` when it cannot be.
std::optional<json> parsed(std::string_view body, std::vector<std::string>& refused) {
  // The nesting depth is checked on the raw text before json::parse runs, so a deeply nested body
  // is refused without being parsed.
  if (!json_nested_within(body)) {
    refused.push_back(json_text(error_message(
        nullptr,
        {error_code::parse_error, "the message nests deeper than " +
                                      std::to_string(json_nesting_limit) + " levels"})));
    return std::nullopt;
  }
  // With no callback and exceptions off, bad JSON gives a discarded value instead of a throw.
  json message = json::parse(body, nullptr, false);
  if (!message.is_discarded()) return message;
  refused.push_back(json_text(
      error_message(nullptr, {error_code::parse_error, "the message is not JSON"})));
  return std::nullopt;
}

bool is_request(const json& m, const char* method = nullptr) {
  return m.is_object() && m.contains("id") && m.contains("method") &&
         (method == nullptr || m["method"] == method);
}

}  // namespace

std::vector<std::string> language_server::handle_all(
    const std::vector<std::string>& bodies,
    const std::function<std::vector<std::string>()>& before_shutdown) {
  std::vector<std::string> out;
  std::vector<std::optional<json>> messages;
  std::vector<std::vector<std::string>> refusals(bodies.size());
  // Cancels are gathered from the whole batch first, so a cancel that comes after its request in
  // the same batch still stops it; one for a request from an earlier batch finds nothing to
  // cancel.
  std::set<json> cancelled;
  for (size_t i = 0; i < bodies.size(); ++i) {
    messages.push_back(parsed(bodies[i], refusals[i]));
    const std::optional<json>& m = messages.back();
    if (m && m->is_object() && m->value("method", json()) == "$/cancelRequest" &&
        m->contains("params") && (*m)["params"].is_object() &&
        (*m)["params"].contains("id"))
      cancelled.insert((*m)["params"]["id"]);
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    std::vector<std::string> answers = std::move(refusals[i]);
    // A body that did not parse is answered only by its refusal.
    if (!messages[i]) {
    } else if (is_request(*messages[i]) && cancelled.count((*messages[i])["id"]) > 0) {
      answers.push_back(json_text(error_message(
          (*messages[i])["id"], {error_code::request_cancelled, "cancelled"})));
    } else {
      // What before_shutdown returns goes out ahead of the shutdown answer, after the answers to
      // the messages before it.
      if (before_shutdown && is_request(*messages[i], "shutdown")) {
        for (std::string& m : before_shutdown()) out.push_back(std::move(m));
      }
      // A message that parsed has no refusals, so replacing them loses nothing.
      answers = answer(*messages[i]);
    }
    for (std::string& a : answers) out.push_back(std::move(a));
  }
  return out;
}

std::vector<std::string> language_server::answer(const json& message) {
  const auto refuse = [](const json& id, error_code code, const char* why) {
    return std::vector<std::string>{json_text(error_message(id, {code, why}))};
  };
  if (!message.is_object())
    return refuse(nullptr, error_code::invalid_request, "a message is a JSON object");
  const bool has_id = message.contains("id");
  const json id = has_id ? message["id"] : json(nullptr);
  // An id that is neither a string nor an integer (null included) is refused with a null id, as it
  // cannot be echoed.
  if (has_id && !id.is_string() && !id.is_number_integer())
    return refuse(nullptr, error_code::invalid_request, "an id is a number or a string");
  if (!message.contains("method") || !message["method"].is_string()) {
    // A response from the client (one to a request of the server's) is
    // passed over.
    if (has_id && (message.contains("result") || message.contains("error"))) return {};
    return refuse(id, error_code::invalid_request, "a request needs a method");
  }
  const std::string method = message["method"].get<std::string>();
  // A message without params is handled as if its params were an empty object.
  const json params = message.value("params", json::object());
  return has_id ? request(id, method, params) : notification(method, params);
}

std::vector<std::string> language_server::request(const json& id,
                                                  const std::string& method,
                                                  const json& params) {
  try {
    // After shutdown even initialize is refused.
    if (shutdown_)
      throw failure(error_code::invalid_request, "the server is shutting down");
    if (method == "initialize")
      return {json_text(result_message(id, initialize(params)))};
    // Before initialize every other request is refused with server_not_initialized.
    if (!initialized_)
      throw failure(error_code::server_not_initialized, "initialize comes first");
    const auto h = requests.find(method);
    if (h == requests.end())
      throw failure(error_code::method_not_found, "no method '" + method + "'");
    return {json_text(result_message(id, h->second(*this, params)))};
  } catch (const request_failure& f) {
    return {json_text(error_message(id, f.error))};
  } catch (const bad_params& e) {
    return {json_text(
        error_message(id, {error_code::invalid_params, method + ": " + e.why}))};
  } catch (const json::exception& e) {
    return {json_text(
        error_message(id, {error_code::invalid_params, method + ": " + e.what()}))};
  }
}

std::vector<std::string> language_server::notification(const std::string& method,
                                                       const json& params) {
  // Exit is acted on in any state, before initialize and after shutdown too.
  if (method == "exit") {
    exit();
    return {};
  }
  // Notifications before initialize or after shutdown are dropped, and nothing queued for the
  // editor is returned then.
  if (!initialized_ || shutdown_) return {};
  const auto h = notifications.find(method);
  try {
    // Any failure of a notification is swallowed; the queued messages for the editor are still
    // drained and returned, leaving the queue empty.
    if (h != notifications.end()) h->second(*this, params);
  } catch (const bad_params&) {
    // A notification has no answer; one that cannot be understood is
    // passed over.
  } catch (const json::exception&) {
  } catch (const request_failure&) {
  }
  // What the server asks of the editor in turn.
  return std::exchange(to_editor_, {});
}

// documents_.take decides which documents get a publication from this build; each becomes one
// publishDiagnostics notification, in the order take gives them.
std::vector<std::string> language_server::publish(build_result b) {
  std::vector<std::string> out;
  for (const publication& p : documents_.take(std::move(b))) {
    out.push_back(
        json_text(notification_message("textDocument/publishDiagnostics", to_json(p))));
  }
  return out;
}
