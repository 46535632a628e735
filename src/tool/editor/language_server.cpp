#include "tool/editor/language_server.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_set>
#include <utility>

#include "base/file_io.h"
#include "tool/diagnostics/explanation.h"
#include "tool/diagnostics/kilometric.h"
#include "tool/diagnostics/rendered.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/editor/code_actions.h"
#include "tool/editor/lsp_framing.h"
#include "tool/editor/row_completion.h"
#include "tool/editor/row_text.h"
#include "tool/platform/encoding.h"
#include "tool/platform/folder.h"
#include "tool/platform/identifiers.h"
#include "tool/platform/json_nesting.h"
#include "tool/session/in_memory_build.h"
#include "tool/session/source_pairs.h"

using nlohmann::json;

namespace {

// The protocol's error codes.
constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;
constexpr int server_not_initialized = -32002;

std::string text(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

json error_answer(const json& id, int code, const std::string& message) {
  return {
      {"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json notice(const std::string& method, json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json position_json(text_position p) {
  return {{"line", p.line}, {"character", p.character}};
}

// Thrown for params that lack what the method needs.
struct bad_params {
  std::string why;
};

const json& member(const json& j, const char* name) {
  if (!j.is_object() || !j.contains(name))
    throw bad_params{std::string("no '") + name + "'"};
  return j[name];
}

std::string string_member(const json& j, const char* name) {
  const json& v = member(j, name);
  if (!v.is_string()) throw bad_params{std::string("'") + name + "' is not a string"};
  return v.get<std::string>();
}

uint32_t number_member(const json& j, const char* name) {
  const json& v = member(j, name);
  if (!v.is_number_unsigned()) {
    if (v.is_number_integer() && v.get<int64_t>() >= 0) return v.get<uint32_t>();
    throw bad_params{std::string("'") + name + "' is not a position"};
  }
  return static_cast<uint32_t>(std::min<uint64_t>(v.get<uint64_t>(), UINT32_MAX));
}

text_position position_member(const json& j, const char* name) {
  const json& p = member(j, name);
  return {number_member(p, "line"), number_member(p, "character")};
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

json severity_json(severity s) {
  switch (s) {
    case severity::error:
      return 1;
    case severity::warning:
      return 2;
    default:
      return 3;
  }
}

// Whether the file at `path` ends its lines with CR LF, the documents' own
// line ends, or has none yet (missing, empty, a single line). Read once, when
// the editor opens the document, and only a regular file's first 64 KiB: a
// pipe or a device is taken as having none.
bool file_line_ends_crlf(const std::string& path) {
  std::error_code e;
  if (!std::filesystem::is_regular_file(percorso_fs(path), e)) return true;
  std::ifstream in(percorso_fs(path), std::ios::binary);
  std::string head(size_t{1} << 16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  return head.find_first_of("\r\n") == std::string::npos || crlf_line_ends(head);
}

}  // namespace

std::string path_of_uri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return "";
  uri.remove_prefix(scheme.size());
  // "file://host/path": only the local host.
  const size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return "";
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return "";
  uri.remove_prefix(slash);
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() + 0 && hex(uri[i + 1]) >= 0 &&
        hex(uri[i + 2]) >= 0) {
      path += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  // "/C:/x" names "C:/x" on Windows.
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':' &&
      std::isalpha(static_cast<unsigned char>(path[1])))
    path.erase(0, 1);
  if (path.find('\0') != std::string::npos) return "";
  return path;
}

std::string uri_of_path(std::string_view path) {
  std::string uri = "file://";
  if (path.empty() || path[0] != '/') uri += '/';
  static const char digits[] = "0123456789ABCDEF";
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) ||
        std::string_view("-._~/:").find(ch) != std::string_view::npos) {
      uri += ch;
    } else {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 15];
    }
  }
  return uri;
}

std::vector<std::string> language_server::malformed_header() {
  return {text(error_answer(nullptr, parse_error, "a message header without a length"))};
}

std::vector<std::string> language_server::handle(std::string_view body) {
  if (!json_nested_within(body))
    return {text(error_answer(nullptr, parse_error,
                              "the message nests deeper than " +
                                  std::to_string(json_nesting_limit) + " levels"))};
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded())
    return {text(error_answer(nullptr, parse_error, "the message is not JSON"))};
  if (!message.is_object())
    return {text(error_answer(nullptr, invalid_request, "a message is a JSON object"))};
  const bool has_id = message.contains("id");
  json id = has_id ? message["id"] : json(nullptr);
  if (has_id && !id.is_string() && !id.is_number_integer()) {
    return {
        text(error_answer(nullptr, invalid_request, "an id is a number or a string"))};
  }
  if (!message.contains("method") || !message["method"].is_string()) {
    // A response from the client (none is asked for) is passed over.
    if (has_id && (message.contains("result") || message.contains("error"))) return {};
    return {text(error_answer(id, invalid_request, "a request needs a method"))};
  }
  const std::string method = message["method"].get<std::string>();
  const json params = message.value("params", json::object());

  if (!has_id) {
    try {
      notification(method, params);
    } catch (const bad_params&) {
      // A notification has no answer; one that cannot be understood is
      // passed over.
    } catch (const json::exception&) {
    }
    // What the server asks of the editor in turn.
    return std::exchange(to_editor_, {});
  }
  json answer;
  try {
    answer = request(method, params);
  } catch (const bad_params& e) {
    return {text(error_answer(id, invalid_params, method + ": " + e.why))};
  } catch (const json::exception& e) {
    return {text(error_answer(id, invalid_params, method + ": " + e.what()))};
  }
  if (answer.contains("error")) {
    answer["id"] = id;
    return {text(answer)};
  }
  return {text({{"jsonrpc", "2.0"}, {"id", id}, {"result", answer["result"]}})};
}

json language_server::request(const std::string& method, const json& params) {
  const auto failure = [](int code, const std::string& why) {
    return error_answer(nullptr, code, why);
  };
  if (shutdown_) return failure(invalid_request, "the server is shutting down");
  if (method == "initialize") {
    if (initialized_) return failure(invalid_request, "initialize was already asked");
    initialized_ = true;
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
    if (encodings.is_array() &&
        std::find(encodings.begin(), encodings.end(), json("utf-8")) != encodings.end())
      encoding_ = position_encoding::utf8;
    json capabilities = {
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
    return {{"result",
             {{"capabilities", capabilities},
              {"serverInfo", {{"name", "scenario"}, {"version", SCENARIO_VERSION}}}}}};
  }
  if (!initialized_) return failure(server_not_initialized, "initialize comes first");
  if (method == "shutdown") {
    shutdown_ = true;
    return {{"result", nullptr}};
  }
  if (method == "textDocument/hover") return hover(params);
  if (method == "textDocument/completion") return completion(params);
  if (method == "textDocument/definition") return definition(params);
  if (method == "textDocument/documentSymbol") return outline(params);
  if (method == "textDocument/codeAction") return code_actions(params);
  if (method == "textDocument/formatting") return formatting(params);
  if (method == "workspace/symbol") return workspace_symbols(params);
  if (method == "textDocument/references") return references(params);
  return failure(method_not_found, "no method '" + method + "'");
}

const language_server::open_document* language_server::requested(const json& params,
                                                                 json& refused) const {
  const std::string uri = string_member(member(params, "textDocument"), "uri");
  const auto o = documents_.find(path_of_uri(uri));
  if (o != documents_.end()) return &o->second;
  refused = error_answer(nullptr, invalid_params, "the document is not open: " + uri);
  return nullptr;
}

namespace {

bool contains(const json& range, text_position at) {
  const auto before = [](text_position a, text_position b) {
    return a.line != b.line ? a.line < b.line : a.character <= b.character;
  };
  const text_position from{range["start"]["line"], range["start"]["character"]};
  const text_position to{range["end"]["line"], range["end"]["character"]};
  return before(from, at) && before(at, to);
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

json language_server::definition(const json& params) const {
  json refused;
  const open_document* o = requested(params, refused);
  if (o == nullptr) return refused;
  const text_position at = position_member(params, "position");
  // From a row in a conflict to the row that first took its place.
  for (const json& d : diagnostics_of(o->uri, o->path)) {
    if (contains(d["range"], at) && d.contains("relatedInformation"))
      return {{"result", d["relatedInformation"][0]["location"]}};
  }
  return {{"result", nullptr}};
}

json language_server::outline(const json& params) const {
  json refused;
  const open_document* o = requested(params, refused);
  if (o == nullptr) return refused;
  const editor_text& t = o->text;
  const std::array<elemento, slot::numero>* slots = nullptr;
  for (const auto& [key, b] : pairs_) {
    if ((b.line_path == o->path || b.train_path == o->path) && b.slots)
      slots = b.slots.get();
  }
  const auto range = [&](uint32_t from, uint32_t to) {
    return json{{"start", position_json(t.position(from, 0, encoding_))},
                {"end", position_json(t.position(to, UINT32_MAX, encoding_))}};
  };
  json blocks = json::array();
  for (uint32_t l = 0; l < t.lines(); ++l) {
    const std::string_view line = trimmed_row(t.line_text(l));
    if (!line.empty() && line.front() == '[') {
      if (!blocks.empty()) blocks.back()["range"]["end"] = range(l - 1, l - 1)["end"];
      blocks.push_back({{"name", std::string(line)},
                        {"kind", 3},
                        {"range", range(l, l)},
                        {"selectionRange", range(l, l)},
                        {"children", json::array()}});
      continue;
    }
    const tipo_riga* kind = tipo_della_riga(line);
    if (kind == nullptr || blocks.empty()) continue;
    const std::vector<std::string_view> fields = row_fields(line);
    std::string name;
    int symbol = 0;
    if (kind->id == riga_id::stazione) {
      name = std::string(fields.back());
      symbol = 5;
    } else if (kind->id == riga_id::segnale || kind->id == riga_id::rallentamento) {
      // By the kilometre post of the line where the build gave one.
      const std::optional<int64_t> position =
          fields.size() > 1 ? whole_number(fields[1]) : std::nullopt;
      if (!position || *position < 0) continue;
      const int64_t metres = *position;
      const std::optional<int64_t> km =
          slots ? progressiva_di(*slots, metres) : std::nullopt;
      name = std::string(fields[0]) +
             (km ? " km " + formato_km(*km) : " at " + std::to_string(metres) + " m");
      symbol = 24;
    } else {
      continue;
    }
    blocks.back()["children"].push_back({{"name", name},
                                         {"kind", symbol},
                                         {"range", range(l, l)},
                                         {"selectionRange", range(l, l)}});
  }
  if (!blocks.empty())
    blocks.back()["range"]["end"] = range(t.lines() - 1, t.lines() - 1)["end"];
  return {{"result", blocks}};
}

json language_server::code_actions(const json& params) const {
  json refused;
  const open_document* o = requested(params, refused);
  if (o == nullptr) return refused;
  const json& context = member(params, "context");
  const json& diagnostics = member(context, "diagnostics");
  return {
      {"result", offered_actions(diagnostics, context.value("only", json()), o->uri,
                                 o->text, encoding_, diagnostics_of(o->uri, o->path))}};
}

json language_server::completion(const json& params) const {
  json refused;
  const open_document* o = requested(params, refused);
  if (o == nullptr) return refused;
  const text_position at = position_member(params, "position");
  const editor_text& t = o->text;
  if (at.line >= t.lines()) return {{"result", json::array()}};
  const std::string_view line = t.line_text(at.line);
  const std::string_view before =
      line.substr(0, t.offset(at, encoding_) - t.line_start(at.line));
  const bool in_train = linea_dal_nome(o->path).empty();
  json items = json::array();
  if (before.find(',') != std::string_view::npos)
    return {{"result", field_completion(line, before)}};

  // The block the line is in: the nearest block line above it.
  const blocco_documento* block = nullptr;
  for (uint32_t l = at.line; l-- > 0 && block == nullptr;) {
    const std::string name = lower(trimmed_row(t.line_text(l)));
    if (name.empty() || name.front() != '[') continue;
    for (const blocco_documento& b : blocchi) {
      if (b.del_treno == in_train && b.nome == name) block = &b;
    }
    if (block == nullptr) break;  // a block of the other document, or none
  }
  if (trimmed_row(before).substr(0, 1) == "[") {
    // The block names of this document.
    for (const blocco_documento& b : blocchi) {
      if (b.del_treno != in_train) continue;
      items.push_back({{"label", std::string(b.nome)},
                       {"kind", 9},
                       {"detail", std::string(b.significato)}});
    }
    return {{"result", items}};
  }
  // The keywords valid in the block, each with its fields as placeholders.
  for (const tipo_riga& k : tipi_riga) {
    const bool here = block != nullptr
                          ? std::find(block->righe.begin(), block->righe.end(), k.id) !=
                                block->righe.end()
                          : (k.sezione == sezione_riga::treno) == in_train;
    if (!here) continue;
    for (size_t g = 0; g < k.numero_grafie(); ++g) {
      std::string snippet(k.grafie[g]);
      for (size_t f = 0; f < k.campi.size(); ++f) {
        snippet +=
            ", ${" + std::to_string(f + 1) + ":" + std::string(k.campi[f].nome) + "}";
      }
      items.push_back({{"label", std::string(k.grafie[g])},
                       {"kind", 14},
                       {"detail", riga_dei_campi(k)},
                       {"documentation", std::string(k.significato)},
                       {"insertText", snippet},
                       {"insertTextFormat", 2}});
    }
  }
  return {{"result", items}};
}

json language_server::hover(const json& params) const {
  const std::string uri = string_member(member(params, "textDocument"), "uri");
  const auto o = documents_.find(path_of_uri(uri));
  if (o == documents_.end())
    return error_answer(nullptr, invalid_params, "the document is not open: " + uri);
  const text_position at = position_member(params, "position");
  const editor_text& t = o->second.text;
  if (at.line >= t.lines()) return {{"result", nullptr}};
  const std::string_view line = t.line_text(at.line);
  const size_t cursor = t.offset(at, encoding_) - t.line_start(at.line);
  const std::vector<std::string_view> fields = row_fields(line);
  const auto field_at = static_cast<size_t>(
      std::count(line.begin(), line.begin() + static_cast<long>(cursor), ','));
  const auto unit = [](const descrizione_campo& c) {
    return c.unita.empty() ? std::string() : std::string(" ").append(c.unita);
  };

  std::string shown;
  const tipo_riga* kind = tipo_della_riga(line);
  if (kind != nullptr && field_at == 0) {
    // The row: its kind and each field with its value.
    shown = "**" + std::string(fields[0]) + "** (" + std::string(kind->blocco) +
            "): " + std::string(kind->significato) + "\n";
    for (size_t k = 0; k < kind->campi.size(); ++k) {
      const descrizione_campo& c = kind->campi[k];
      const std::string value =
          k + 1 < fields.size() ? std::string(fields[k + 1]) : "(missing)";
      shown += "\n- `" + std::string(c.nome) + "` = " + value + unit(c);
    }
    shown += "\n";
    if (const pair_landings* p = landings_of_document(o->first)) {
      const documento d =
          linea_dal_nome(o->first).empty() ? documento::treno : documento::linea;
      shown += "\n" + landing_text(*p, d, at.line, line);
    }
  } else if (kind != nullptr && field_at - 1 < kind->campi.size()) {
    // One field: its name, unit, range and meaning.
    const descrizione_campo& c = kind->campi[field_at - 1];
    shown = "**" + std::string(c.nome) + "**, field " + std::to_string(field_at) +
            " of `" + std::string(fields[0]) + "`: " + intervallo_campo(c) + unit(c) +
            "\n\n" + std::string(c.significato) + "\n";
  }
  // The findings at the cursor, explained.
  for (const json& d : diagnostics_of(uri, o->first)) {
    const json& r = d["range"];
    const text_position from{r["start"]["line"], r["start"]["character"]};
    const text_position to{r["end"]["line"], r["end"]["character"]};
    const auto before = [](text_position a, text_position b) {
      return a.line != b.line ? a.line < b.line : a.character <= b.character;
    };
    if (!before(from, at) || !before(at, to) || !d.contains("code")) continue;
    const std::optional<std::string> why = spiegazione(d["code"].get<std::string>());
    if (!shown.empty()) shown += "\n---\n";
    shown += "**" + d["code"].get<std::string>() +
             "**: " + d["message"].get<std::string>() + "\n";
    if (why) shown += "\n```\n" + *why + "```\n";
  }
  if (shown.empty()) return {{"result", nullptr}};
  return {{"result", {{"contents", {{"kind", "markdown"}, {"value", shown}}}}}};
}

void language_server::mark(const std::string& path) {
  dirty_[path] = true;
  ++generation_;
}

void language_server::notification(const std::string& method, const json& params) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "initialized" && watch_files_) {
    // The documents on disk: a partner that is not open is built from its
    // file, so a change to it there changes the findings.
    json watchers = json::array();
    for (const char* glob : {"**/*_linea.txt", "**/*-.txt"})
      watchers.push_back({{"globPattern", glob}});
    to_editor_.push_back(text({{"jsonrpc", "2.0"},
                               {"id", "watch-documents"},
                               {"method", "client/registerCapability"},
                               {"params",
                                {{"registrations",
                                  {{{"id", "watch-documents"},
                                    {"method", "workspace/didChangeWatchedFiles"},
                                    {"registerOptions", {{"watchers", watchers}}}}}}}}}));
  } else if (method == "workspace/didChangeWatchedFiles") {
    // A file made, changed or deleted on disk: the open documents of its
    // folder are built again (a new train source makes a new pair; the
    // editor's copy of an open document wins over its file).
    const json& changes = member(params, "changes");
    if (!changes.is_array()) return;
    for (const json& c : changes) {
      const std::string path = path_of_uri(string_member(c, "uri"));
      if (path.empty() || documents_.count(path) > 0) continue;
      const std::string folder = folder_in_path(path);
      for (const auto& [p, d] : documents_) {
        if (folder_in_path(p) == folder) mark(p);
      }
    }
  } else if (method == "textDocument/didOpen") {
    const json& d = member(params, "textDocument");
    const std::string uri = string_member(d, "uri");
    const std::string path = path_of_uri(uri);
    if (path.empty()) return;
    open_document& o = documents_[path];
    o.uri = uri;
    o.path = path;
    o.version =
        member(d, "version").is_number_integer() ? d["version"].get<int64_t>() : 0;
    o.text = editor_text(string_member(d, "text"));
    o.crlf = file_line_ends_crlf(path);
    mark(path);
  } else if (method == "textDocument/didChange") {
    const json& d = member(params, "textDocument");
    const auto o = documents_.find(path_of_uri(string_member(d, "uri")));
    if (o == documents_.end()) return;
    const json& changes = member(params, "contentChanges");
    if (!changes.is_array()) return;
    for (const json& c : changes) {
      const std::string with = string_member(c, "text");
      if (c.contains("range")) {
        const json& r = c["range"];
        o->second.text.replace(position_member(r, "start"), position_member(r, "end"),
                               with, encoding_);
      } else {
        o->second.text = editor_text(with);
      }
    }
    if (d.contains("version") && d["version"].is_number_integer())
      o->second.version = d["version"].get<int64_t>();
    mark(o->first);
  } else if (method == "textDocument/didSave") {
    const std::string path =
        path_of_uri(string_member(member(params, "textDocument"), "uri"));
    if (documents_.count(path) > 0) mark(path);
  } else if (method == "textDocument/didClose") {
    const std::string uri = string_member(member(params, "textDocument"), "uri");
    const std::string path = path_of_uri(uri);
    if (documents_.erase(path) == 0) return;
    // Its findings go; the documents built with it are built again with the
    // file in its place.
    closed_.push_back(uri);
    for (auto p = pairs_.begin(); p != pairs_.end();) {
      const built_pair& b = p->second;
      if (b.line_path != path && b.train_path != path) {
        ++p;
        continue;
      }
      const std::string other = b.line_path == path ? b.train_path : b.line_path;
      p = pairs_.erase(p);
      if (documents_.count(other) > 0) mark(other);
    }
    dirty_.erase(path);
    ++generation_;
  }
}

std::string language_server::uri_of(const std::string& path) const {
  const auto o = documents_.find(path);
  return o != documents_.end() ? o->second.uri : uri_of_path(path);
}

std::vector<std::pair<std::string, std::string>> language_server::pairs_of(
    const std::string& path) const {
  std::vector<std::string> open;
  for (const auto& [p, d] : documents_) open.push_back(p);
  return source_pairs(path, open);
}

std::optional<language_server::loaded_document> language_server::load(
    const std::string& path, std::string& problem) const {
  loaded_document d;
  const auto o = documents_.find(path);
  if (o != documents_.end()) {
    d.text = o->second.text;
    // An editor that sends LF whatever the file holds: the line ends the
    // document had when it was opened.
    const bool crlf = o->second.crlf && d.text.text().find('\r') == std::string::npos;
    saved_text s = text_to_save(d.text.text(), crlf);
    d.bytes = std::move(s.bytes);
    d.unencodable = std::move(s.unencodable);
    return d;
  }
  // Only a file: a pipe or a device could keep the read waiting forever.
  std::error_code e;
  if (std::filesystem::exists(percorso_fs(path), e) &&
      !std::filesystem::is_regular_file(percorso_fs(path), e)) {
    problem = "cannot read '" + path + "': not a regular file";
    return std::nullopt;
  }
  const Status s = read_file(path, d.bytes, {massimo_documento});
  if (!s.ok()) {
    problem = s.message();
    return std::nullopt;
  }
  d.text = editor_text(cp1252_a_utf8(d.bytes));
  return d;
}

language_server::built_pair language_server::build_pair(const std::string& line,
                                                        const std::string& train) const {
  built_pair b;
  b.line_path = line;
  b.train_path = train;
  b.line_uri = uri_of(line);
  b.train_uri = uri_of(train);

  // A finding that stands at the top of a document.
  const auto at_top = [](const std::string& message, int level) {
    return json{{"range", {{"start", position_json({})}, {"end", position_json({})}}},
                {"severity", level},
                {"source", "scenario"},
                {"message", message}};
  };
  // A line source with no train source beside it: its own half, built with
  // an empty train source whose findings are not shown.
  const bool alone = train.empty();
  std::string problem;
  const std::optional<loaded_document> l = load(line, problem);
  const std::optional<loaded_document> t =
      !l      ? std::nullopt
      : alone ? std::optional<loaded_document>(std::in_place)
              : load(train, problem);
  if (!l || !t) {
    // The document that is open is told why its pair cannot be built.
    (documents_.count(train) > 0 ? b.train_findings : b.line_findings)
        .push_back(at_top(problem, 1));
    return b;
  }

  opzioni_build o;
  o.sorgente_linea = line;
  o.sorgente_treno =
      alone ? folder_in_path(line) + "/" + linea_dal_nome(line) + "_-.txt" : train;
  if (alone) o.treno = "-";
  auto c = std::make_unique<costruzione_in_memoria>();
  const std::string usage = prepara_costruzione(o, *c);
  if (!usage.empty()) {
    b.train_findings.push_back(at_top(usage, 1));
    return b;
  }
  // Every warning at its own row: none folded into a count.
  c->st.avvisi_per_genere = 0;
  c->testo_linea = l->bytes;
  c->testo_treno = t->bytes;
  costruisci_testi(o, *c);
  b.slots = std::make_shared<const std::array<elemento, slot::numero>>(c->st.elementi);
  b.landings = std::make_shared<const pair_landings>(
      landings_of(*c, name_in_path(line), name_in_path(train)));
  const std::vector<rendered_diagnostic> rendered =
      render_findings(c->reperti, c->documenti(o), c->st, c->regole);

  const auto range_of = [&](const rendered_place& p) {
    const editor_text& e = p.document == documento::linea ? l->text : t->text;
    return json{
        {"start",
         position_json(e.position(p.start.line - 1, p.start.column - 1, encoding_))},
        {"end", position_json(e.position(p.end.line - 1, p.end.column - 1, encoding_))}};
  };
  const auto uri_for = [&](documento d) {
    return d == documento::linea ? b.line_uri : b.train_uri;
  };
  for (const rendered_diagnostic& r : rendered) {
    json d = {{"severity", severity_json(r.level)},
              {"code", std::string(r.name)},
              {"source", "scenario"}};
    std::string message = r.message;
    json related = json::array();
    for (const rendered_note& n : r.notes) {
      if (n.place && n.place->document != documento::nessuno) {
        related.push_back(
            {{"location",
              {{"uri", uri_for(n.place->document)}, {"range", range_of(*n.place)}}},
             {"message", n.message}});
      } else {
        message += "\n" + n.message;
      }
    }
    d["message"] = message;
    if (!related.empty()) d["relatedInformation"] = related;
    const bool placed = r.place && r.place->document != documento::nessuno;
    d["range"] = placed ? range_of(*r.place)
                        : json{{"start", position_json({})}, {"end", position_json({})}};
    const bool in_line = placed && r.place->document == documento::linea;
    add_editor_side(d, r, in_line ? l->text : t->text, encoding_);
    (in_line ? b.line_findings : b.train_findings).push_back(std::move(d));
  }
  // The characters the saved text cannot hold, at their places.
  const auto unencodable = [&](const loaded_document& doc, std::vector<json>& into) {
    for (const unencodable_character& u : doc.unencodable) {
      const text_position from = doc.text.position(u.line, u.column, encoding_);
      const text_position to = doc.text.position(u.line, u.column + 1, encoding_);
      std::string shown;
      aggiungi_utf8(shown, u.character);
      into.push_back(
          {{"range", {{"start", position_json(from)}, {"end", position_json(to)}}},
           {"severity", 1},
           {"code", "no-windows-1252-form"},
           {"source", "scenario"},
           {"message", "'" + shown + "' (" + nome_carattere(u.character) +
                           ") has no form in Windows-1252, the encoding the "
                           "document is saved in; it is built as '?'"}});
    }
  };
  unencodable(*l, b.line_findings);
  unencodable(*t, b.train_findings);
  if (alone) {
    b.train_path.clear();
    b.train_uri.clear();
    b.train_findings.clear();
    // A note that points into the empty train source has nowhere to go.
    for (json& d : b.line_findings) {
      if (!d.contains("relatedInformation")) continue;
      json kept = json::array();
      for (const json& r : d["relatedInformation"]) {
        if (r["location"]["uri"] == b.line_uri) kept.push_back(r);
      }
      if (kept.empty())
        d.erase("relatedInformation");
      else
        d["relatedInformation"] = kept;
    }
  }
  return b;
}

json language_server::diagnostics_of(const std::string& uri,
                                     const std::string& path) const {
  // A line source built with several train sources: each finding once.
  json all = json::array();
  std::unordered_set<std::string> seen;
  for (const auto& [key, b] : pairs_) {
    const std::vector<json>* from = b.line_path == path    ? &b.line_findings
                                    : b.train_path == path ? &b.train_findings
                                                           : nullptr;
    if (from == nullptr) continue;
    for (const json& d : *from) {
      if (!seen.insert(text(d)).second) continue;
      all.push_back(d);
    }
  }
  (void)uri;
  return all;
}

language_server::built language_server::build() {
  built out;
  out.generation = generation_;
  std::vector<std::pair<std::string, std::string>> touched;  // path, uri
  for (const std::string& uri : closed_) {
    out.messages.push_back(text(notice("textDocument/publishDiagnostics",
                                       {{"uri", uri}, {"diagnostics", json::array()}})));
  }
  out.closed = std::move(closed_);
  closed_.clear();
  for (const auto& [path, yes] : dirty_) {
    if (documents_.count(path) == 0) continue;
    out.paths.push_back(path);
    // Its pairs as last built go: a partner may have gone from the folder,
    // and its findings with it (published again below, empty if so).
    for (auto p = pairs_.begin(); p != pairs_.end();) {
      const built_pair& b = p->second;
      if (b.line_path != path && b.train_path != path) {
        ++p;
        continue;
      }
      if (!b.line_path.empty()) touched.emplace_back(b.line_path, b.line_uri);
      if (!b.train_path.empty()) touched.emplace_back(b.train_path, b.train_uri);
      p = pairs_.erase(p);
    }
    const auto pairs = pairs_of(path);
    for (const auto& [line, train] : pairs) {
      built_pair b = build_pair(line, train);
      pairs_.erase("\n" + line);  // the line source is no longer alone
      touched.emplace_back(line, b.line_uri);
      touched.emplace_back(train, b.train_uri);
      pairs_[line + "\n" + train] = std::move(b);
    }
    const bool is_line = !linea_dal_nome(path).empty();
    if (pairs.empty() && is_line) {
      // No train source beside it: the line source's own half.
      built_pair b = build_pair(path, "");
      touched.emplace_back(path, b.line_uri);
      pairs_["\n" + path] = std::move(b);
    } else if (pairs.empty()) {
      // No line source to build it with.
      built_pair alone;
      alone.train_path = path;
      alone.train_uri = documents_.at(path).uri;
      alone.train_findings.push_back(
          {{"range", {{"start", position_json({})}, {"end", position_json({})}}},
           {"severity", 3},
           {"source", "scenario"},
           {"message",
            "no line source for this document in its folder (LINE_linea.txt beside "
            "LINE_TRAIN-.txt): it is checked with it"}});
      pairs_["\n" + path] = std::move(alone);
      touched.emplace_back(path, documents_.at(path).uri);
    }
  }
  dirty_.clear();
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (const auto& [path, uri] : touched) {
    json params = {{"uri", uri}, {"diagnostics", diagnostics_of(uri, path)}};
    const auto o = documents_.find(path);
    if (o != documents_.end()) params["version"] = o->second.version;
    out.messages.push_back(text(notice("textDocument/publishDiagnostics", params)));
  }
  return out;
}

std::vector<std::string> language_server::publish(built b) {
  if (b.generation != generation_) {
    // Built from texts that have changed since: built again with them.
    for (const std::string& path : b.paths) {
      if (documents_.count(path) > 0) dirty_[path] = true;
    }
    closed_.insert(closed_.end(), b.closed.begin(), b.closed.end());
    return {};
  }
  return std::move(b.messages);
}

int serve_editor(const std::function<long(char*, size_t, int)>& read,
                 const std::function<bool(const std::string&)>& write) {
  language_server server;
  message_reader reader;
  std::vector<char> buffer(size_t{1} << 16);
  bool ended = false;
  // Takes the messages read so far; false when the output failed.
  const auto take = [&]() {
    std::string body;
    for (;;) {
      const message_reader::result r = reader.next(body);
      if (r == message_reader::result::none) return true;
      const std::vector<std::string> out = r == message_reader::result::message
                                               ? server.handle(body)
                                               : server.malformed_header();
      for (const std::string& m : out) {
        if (!write(frame(m))) return false;
      }
      if (server.exited()) return true;
    }
  };
  while (!server.exited() && !ended) {
    const long n =
        read(buffer.data(), buffer.size(), server.pending() ? quiet_milliseconds : -1);
    if (n > 0) {
      reader.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
      if (!take()) return 2;
      continue;
    }
    if (n == 0) ended = true;
    if (!server.pending()) continue;
    language_server::built b = server.build();
    // What came while it built goes first: a change makes the build stale.
    if (!ended) {
      const long more = read(buffer.data(), buffer.size(), 0);
      if (more > 0) {
        reader.feed(std::string_view(buffer.data(), static_cast<size_t>(more)));
        if (!take()) return 2;
      } else if (more == 0) {
        ended = true;
      }
    }
    if (server.exited()) break;
    for (const std::string& m : server.publish(std::move(b))) {
      if (!write(frame(m))) return 2;
    }
  }
  return server.exited() ? server.exit_status() : 1;
}
