// The language server's navigation across documents: the stations of the
// train sources in the folders of the open documents (workspace symbols),
// the rows of a pair that lie in a station's area (references), and the
// last build's landings that hover shows.
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "tool/editor/language_server.h"
#include "tool/editor/stations.h"
#include "tool/platform/folder.h"
#include "tool/platform/identifiers.h"

using nlohmann::json;

namespace {

// The protocol's kind of symbol for a station, as the outline gives it.
constexpr int station_symbol = 5;

std::string folder_holding(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
}

std::string name_in_folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

json place(text_position from, text_position to) {
  return {{"start", {{"line", from.line}, {"character", from.character}}},
          {"end", {{"line", to.line}, {"character", to.character}}}};
}

}  // namespace

const pair_landings* language_server::landings_of_document(
    const std::string& path) const {
  for (const auto& [key, b] : pairs_) {
    if ((b.line_path == path || b.train_path == path) && b.landings)
      return b.landings.get();
  }
  return nullptr;
}

json language_server::workspace_symbols(const json& params) const {
  const std::string query =
      params.is_object() && params.contains("query") && params["query"].is_string()
          ? params["query"].get<std::string>()
          : "";
  // The train sources of the folders the open documents lie in, on disk or
  // open only.
  std::set<std::string> folders;
  for (const auto& [path, d] : documents_) folders.insert(folder_holding(path));
  std::set<std::string> trains;
  const auto consider = [&](const std::string& p) {
    if (linea_dal_nome(p).empty() && !pairs_of(p).empty()) trains.insert(p);
  };
  for (const std::string& folder : folders) {
    for (const auto& [path, d] : documents_) {
      if (folder_holding(path) == folder) consider(path);
    }
    std::error_code e;
    for (std::filesystem::directory_iterator i(percorso_fs(folder), e), end;
         !e && i != end; i.increment(e)) {
      const std::u8string n = i->path().filename().u8string();
      std::error_code f;
      if (i->is_regular_file(f)) consider(folder + "/" + std::string(n.begin(), n.end()));
    }
  }
  // Names holding the query first, then those holding its letters apart.
  json together = json::array(), apart = json::array();
  for (const std::string& train : trains) {
    std::string problem;
    const std::optional<loaded_document> d = load(train, problem);
    if (!d) continue;
    for (const station_row& s : station_rows(d->text)) {
      // A station without a name is no symbol (clients refuse empty names).
      const int m = s.name.empty() ? 0 : symbol_match(s.name, query);
      if (m == 0) continue;
      const text_position from = d->text.position(s.line, s.name_column, encoding_);
      const text_position to = d->text.position(s.line, UINT32_MAX, encoding_);
      (m == 2 ? together : apart)
          .push_back(
              {{"name", s.name},
               {"kind", station_symbol},
               {"containerName", name_in_folder(train)},
               {"location", {{"uri", uri_of(train)}, {"range", place(from, to)}}}});
    }
  }
  for (json& s : apart) together.push_back(std::move(s));
  return {{"result", together}};
}

json language_server::references(const json& params) const {
  json refused;
  const open_document* o = requested(params, refused);
  if (o == nullptr) return refused;
  const json& at = params.at("position");
  const uint32_t line = at.at("line").get<uint32_t>();
  const bool declaration = params.contains("context") && params["context"].is_object() &&
                           params["context"].value("includeDeclaration", false);

  const std::vector<station_row> stations = station_rows(o->text);
  const auto s = std::find_if(stations.begin(), stations.end(),
                              [&](const station_row& r) { return r.line == line; });
  if (s == stations.end()) return {{"result", nullptr}};
  // The area as the last build stored it in the station's slot, else as the
  // row's numbers give it.
  std::optional<route_stretch> area = s->area;
  if (const pair_landings* p = landings_of_document(o->path)) {
    const auto r = p->train.rows.find(line);
    if (r != p->train.rows.end()) {
      for (int slot_index : r->second.slots) {
        if (slot_index < 1 || slot_index >= slot::primo_cartello) continue;
        const elemento& e = p->slots[static_cast<size_t>(slot_index)];
        area = route_stretch{e.inizio, e.fine};
      }
    }
  }
  json found = json::array();
  if (!area) return {{"result", found}};

  // The station's own document first, then the line source of its pair.
  std::vector<std::string> paths{o->path};
  for (const auto& [line_path, train_path] : pairs_of(o->path)) {
    for (const std::string& p : {line_path, train_path}) {
      if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
    }
  }
  for (const std::string& path : paths) {
    std::string problem;
    const std::optional<loaded_document> d = load(path, problem);
    if (!d) continue;
    const std::string uri = uri_of(path);
    for (uint32_t l = 0; l < d->text.lines(); ++l) {
      const bool itself = path == o->path && l == line;
      if (itself && !declaration) continue;
      const std::optional<route_stretch> r = row_stretch(d->text.line_text(l));
      if (!itself && (!r || !r->meets(*area))) continue;
      found.push_back({{"uri", uri},
                       {"range", place(d->text.position(l, 0, encoding_),
                                       d->text.position(l, UINT32_MAX, encoding_))}});
    }
  }
  return {{"result", found}};
}
