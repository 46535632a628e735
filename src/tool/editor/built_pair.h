// What the documents layer gives the features: a pair of documents as last
// built (their findings rendered, where each row landed), and the documents
// as they stand (the editor's copy where open, else the file).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tool/editor/editor_text.h"
#include "tool/editor/protocol.h"
#include "tool/editor/row_landing.h"

// A line source and a train source built together, and the findings the
// build gave each.
struct built_pair {
  std::string line_path, train_path;  // train_path "" for a line source alone
  std::string line_uri, train_uri;
  std::vector<diagnostic> line_findings, train_findings;
  // Where each row landed (cells, slots); null when the pair was not built.
  std::shared_ptr<const pair_landings> landings;

  bool holds(const std::string& path) const {
    return line_path == path || train_path == path;
  }
};

// A document of a pair as it would be built.
struct loaded_document {
  editor_text text;   // as the editor shows it (UTF-8)
  std::string bytes;  // as it is built (Windows-1252)
  std::vector<unencodable_character> unencodable;
};

// The documents as the builds and the features read them.
class document_reader {
 public:
  virtual ~document_reader() = default;
  // The editor's text when open, else the file's; nothing, with the reason
  // in `problem`, when it cannot be read. Only a regular file is read: a
  // pipe or a device could keep the read waiting for ever.
  virtual std::optional<loaded_document> load(const std::string& path,
                                              std::string& problem) const = 0;
  // The pairs a document belongs to, by line and train path.
  virtual std::vector<std::pair<std::string, std::string>> pairs_of(
      const std::string& path) const = 0;
  // The URI the editor opened a document with, else the path's.
  virtual std::string uri_of(const std::string& path) const = 0;
  // The paths of the open documents.
  virtual std::vector<std::string> open_paths() const = 0;
};
