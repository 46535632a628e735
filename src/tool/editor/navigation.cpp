// Navigation across documents: the stations of the train sources in the
// folders of the open documents (workspace symbols), and the rows of a pair
// that lie in a station's area (references).
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "tool/editor/features.h"
#include "tool/editor/stations.h"
#include "tool/platform/folder.h"
#include "tool/platform/identifiers.h"

namespace {

std::string folder_holding(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
}

std::string name_in_folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The train sources of the folders the open documents lie in, on disk or
// open only.
std::set<std::string> train_sources(const document_reader& documents) {
  const std::vector<std::string> open = documents.open_paths();
  std::set<std::string> folders;
  for (const std::string& path : open) folders.insert(folder_holding(path));
  std::set<std::string> trains;
  const auto consider = [&](const std::string& p) {
    if (linea_dal_nome(p).empty() && !documents.pairs_of(p).empty()) trains.insert(p);
  };
  for (const std::string& folder : folders) {
    for (const std::string& path : open) {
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
  return trains;
}

// The station's area as the last build stored it in its slot, else as the
// row's numbers give it.
std::optional<route_stretch> area_of(const station_row& s, const pair_landings* p) {
  std::optional<route_stretch> area = s.area;
  if (p == nullptr) return area;
  const auto r = p->train.rows.find(s.line);
  if (r == p->train.rows.end()) return area;
  for (int slot_index : r->second.slots) {
    if (slot_index < 1 || slot_index >= slot::primo_cartello) continue;
    const elemento& e = p->slots[static_cast<size_t>(slot_index)];
    area = route_stretch{e.inizio, e.fine};
  }
  return area;
}

}  // namespace

std::vector<symbol_information> workspace_symbols(const document_reader& documents,
                                                  std::string_view query,
                                                  position_encoding e) {
  // Names holding the query first, then those holding its letters apart.
  std::vector<symbol_information> together, apart;
  for (const std::string& train : train_sources(documents)) {
    std::string problem;
    const std::optional<loaded_document> d = documents.load(train, problem);
    if (!d) continue;
    for (const station_row& s : station_rows(d->text)) {
      // A station without a name is no symbol (clients refuse empty names).
      const int m = s.name.empty() ? 0 : symbol_match(s.name, query);
      if (m == 0) continue;
      const text_range at{d->text.position(s.line, s.name_column, e),
                          d->text.position(s.line, UINT32_MAX, e)};
      (m == 2 ? together : apart)
          .push_back({s.name,
                      symbol_kind::class_,
                      name_in_folder(train),
                      {documents.uri_of(train), at}});
    }
  }
  for (symbol_information& s : apart) together.push_back(std::move(s));
  return together;
}

std::optional<std::vector<location>> references(const feature_document& d,
                                                const document_reader& documents,
                                                uint32_t line, bool declaration) {
  const std::string& own = d.document.path;
  const std::vector<station_row> stations = station_rows(d.document.text);
  const auto s = std::find_if(stations.begin(), stations.end(),
                              [&](const station_row& r) { return r.line == line; });
  if (s == stations.end()) return std::nullopt;
  std::vector<location> found;
  const std::optional<route_stretch> area = area_of(*s, d.landings);
  if (!area) return found;

  // The station's own document first, then the line source of its pair.
  std::vector<std::string> paths{own};
  for (const auto& [line_path, train_path] : documents.pairs_of(own)) {
    for (const std::string& p : {line_path, train_path}) {
      if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
    }
  }
  for (const std::string& path : paths) {
    std::string problem;
    const std::optional<loaded_document> doc = documents.load(path, problem);
    if (!doc) continue;
    const std::string uri = documents.uri_of(path);
    const editor_text& t = doc->text;
    for (uint32_t l = 0; l < t.lines(); ++l) {
      const bool itself = path == own && l == line;
      if (itself && !declaration) continue;
      const std::optional<route_stretch> r = row_stretch(t.line_text(l));
      if (!itself && (!r || !r->meets(*area))) continue;
      found.push_back(
          {uri, {t.position(l, 0, d.encoding), t.position(l, UINT32_MAX, d.encoding)}});
    }
  }
  return found;
}
