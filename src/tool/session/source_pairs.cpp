/*
 * Pairs documents that build together, by name: a line source with every train source of its line,
 * and a train source with its line source. Candidates are looked for only in the folder of `path`.
 * A candidate counts when `present` lists it or when the folder holds it as a regular file. Each
 * candidate is spelled folder + "/" + name, so it compares equal to `present` entries written the
 * same way.
 */
#include "tool/session/source_pairs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tool/platform/folder.h"
#include "tool/platform/identifiers.h"
#include "tool/platform/system.h"

namespace {

// Any filesystem error, a missing path included, reads as false instead of throwing.
bool regular_file(const std::string& path) {
  std::error_code e;
  return std::filesystem::is_regular_file(percorso_fs(path), e);
}

}  // namespace

std::string name_in_path(const std::string& path) {
  const size_t slash = path.find_last_of(path_separators());
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_in_path(const std::string& path) {
  const size_t slash = path.find_last_of(path_separators());
  // For "/x" the separator is at 0, so max keeps "/" as the folder instead of an empty string.
  return slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
}

std::vector<std::pair<std::string, std::string>> source_pairs(
    const std::string& path, const std::vector<std::string>& present) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const std::string folder = folder_in_path(path);
  const std::string name = name_in_path(path);
  const std::string line = linea_dal_nome(path);
  if (!line.empty()) {
    // Every train source of this line in the folder, on disk or present.
    std::vector<std::string> trains;
    for (const std::string& p : present) {
      if (folder_in_path(p) == folder && !treno_dal_nome(p, line).empty())
        trains.push_back(p);
    }
    std::error_code e;
    for (std::filesystem::directory_iterator i(percorso_fs(folder), e), end;
         !e && i != end; i.increment(e)) {
      const std::u8string n = i->path().filename().u8string();
      const std::string p = folder + "/" + std::string(n.begin(), n.end());
      // The name test runs first, so only entries whose names match are asked whether they are
      // regular files.
      if (!treno_dal_nome(p, line).empty() && i->is_regular_file(e)) trains.push_back(p);
    }
    std::sort(trains.begin(), trains.end());
    // A document that is both listed in `present` and found on disk appears twice; only exact
    // string equality removes the copy.
    trains.erase(std::unique(trains.begin(), trains.end()), trains.end());
    for (const std::string& t : trains) pairs.emplace_back(path, t);
    return pairs;
  }
  // A train source "<line>_<train>-.txt": the line is the name up to one of
  // its '_', whose line source is present or in the folder.
  for (size_t u = name.find('_'); u != std::string::npos; u = name.find('_', u + 1)) {
    // For "A_B_7-.txt" the candidates are "A", then "A_B"; the first one whose line source exists
    // ends the search, so at most one pair is returned.
    const std::string candidate = name.substr(0, u);
    const std::string line_path = folder + "/" + candidate + "_linea.txt";
    if (treno_dal_nome(path, candidate).empty()) continue;
    if (std::find(present.begin(), present.end(), line_path) != present.end() ||
        regular_file(line_path)) {
      pairs.emplace_back(line_path, path);
      break;
    }
  }
  return pairs;
}
