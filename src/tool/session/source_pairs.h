// Which documents build together: a line source and each train source of
// its line, found by name in one folder. The editor server builds the pairs
// of the document being edited, and `fmt` builds a document with each of its
// partners to prove formatting changes nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The file name in `path` (after its last separator: '/', on Windows also
// '\').
std::string name_in_path(const std::string& path);
// The folder of `path`: "." when it has none.
std::string folder_in_path(const std::string& path);

// The pairs `path` belongs to, as (line path, train path): a line source
// "<line>_linea.txt" with every train source "<line>_<train>-.txt" in its
// folder, a train source with its line source. `present` names documents
// that count as there though the folder may not hold them (an editor's
// open ones); the folder's regular files count too. Empty when `path` has
// neither form or has no partner.
std::vector<std::pair<std::string, std::string>> source_pairs(
    const std::string& path, const std::vector<std::string>& present = {});
