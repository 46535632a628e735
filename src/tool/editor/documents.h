// The documents the editor has open, and their builds: the open texts with
// their versions, the pairs they belong to as last built, which documents
// changed since, and the findings to publish.
//
// A change marks its document; once the editor is quiet, job() takes a
// snapshot of the open texts and the marked documents, run() builds their
// pairs from it (on a worker: it touches nothing here), and take() puts the
// result in place and says what to publish. A result built from texts that
// changed since is dropped and its documents marked again: the next build
// will say.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tool/editor/built_pair.h"
#include "tool/editor/editor_text.h"
#include "tool/editor/protocol.h"

struct open_document {
  std::string uri;
  std::string path;
  int64_t version = 0;
  editor_text text;
  // Whether its lone LFs are built as CR LF: from the file's line ends when
  // it was opened (an editor may send LF whatever they are), never read
  // again.
  bool crlf = true;
};

// The open documents at one moment, as a build reads them.
class document_snapshot : public document_reader {
 public:
  explicit document_snapshot(std::map<std::string, open_document> open = {})
      : open_(std::move(open)) {}
  std::optional<loaded_document> load(const std::string& path,
                                      std::string& problem) const override;
  std::vector<std::pair<std::string, std::string>> pairs_of(
      const std::string& path) const override;
  std::string uri_of(const std::string& path) const override;
  std::vector<std::string> open_paths() const override;

 protected:
  std::map<std::string, open_document> open_;  // by path
};

// What a build works on and what it gives back.
struct build_job {
  uint64_t generation = 0;  // of the texts it is built from
  document_snapshot documents;
  std::vector<std::string> paths;   // the changed documents to build
  std::vector<std::string> closed;  // the URIs of closed ones, to clear
  position_encoding encoding = position_encoding::utf16;
};
struct build_result {
  uint64_t generation = 0;
  std::vector<std::string> paths;
  std::vector<std::string> closed;
  // For each path, in order: the pairs built for it, by key.
  std::vector<std::vector<std::pair<std::string, built_pair>>> pairs;
};

class document_store : public document_snapshot {
 public:
  // The editor opened `path`; its file's line ends are looked up once.
  void open(const std::string& uri, const std::string& path, int64_t version,
            std::string text);
  // A change: a range replaced, or the whole text when there is none.
  bool change(const std::string& path, std::optional<text_range> range,
              std::string_view text, std::optional<int64_t> version, position_encoding e);
  void saved(const std::string& path);
  void close(const std::string& uri, const std::string& path);
  // A file changed on disk: the open documents of its folder are built
  // again (a new train source makes a new pair).
  void file_changed(const std::string& path);

  const open_document* find(const std::string& path) const;
  // Whether documents changed since the findings last published.
  bool pending() const { return !dirty_.empty() || !closed_.empty(); }

  build_job job(position_encoding e);
  static build_result run(const build_job& job);
  // The findings to publish; nothing when the texts changed since `r` was
  // built.
  std::vector<publication> take(build_result r);

  // A document's findings as last published, each once; its pair's
  // landings (null when none was built).
  const std::vector<diagnostic>& findings(const std::string& path) const;
  const pair_landings* landings(const std::string& path) const;

 private:
  void mark(const std::string& path);
  std::vector<diagnostic> gather(const std::string& path) const;

  std::map<std::string, bool> dirty_;        // paths changed since built
  std::map<std::string, built_pair> pairs_;  // by line path, LF, train path
  std::vector<std::string> closed_;          // URIs whose findings go
  std::map<std::string, std::vector<diagnostic>> published_;  // by path
  uint64_t generation_ = 0;
};
