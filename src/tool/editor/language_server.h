// The language server: the protocol's messages in, its answers and the
// findings of the documents out, as JSON texts (framing is the caller's).
// It keeps the documents the editor has open; a document and the other of
// its pair (the editor's copy when open, otherwise the file) are built as
// `check` builds them, and the findings go to both.
//
// Building waits until the editor is quiet: a change marks the documents,
// and build() works on the latest texts when the caller sees no further
// message coming. Results built from texts that changed since are dropped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/records.h"
#include "tool/editor/editor_text.h"
#include "tool/editor/row_landing.h"

class language_server {
 public:
  // One message's body; returns the messages to send (answers and
  // notifications), bodies only.
  std::vector<std::string> handle(std::string_view body);
  // The answer to a message whose header had no length.
  std::vector<std::string> malformed_header();

  // Whether documents changed since the findings last published.
  bool pending() const { return !dirty_.empty() || !closed_.empty(); }

  struct built {
    uint64_t generation = 0;  // of the texts it was built from
    std::vector<std::string> messages;
    std::vector<std::string> paths;   // the changed documents it built
    std::vector<std::string> closed;  // the closed ones whose findings it clears
  };
  // Builds the pairs of the changed documents on their latest texts.
  built build();
  // The messages of `b`, unless a document changed after it was built
  // (then nothing: the next build will say).
  std::vector<std::string> publish(built b);

  // After the exit notification: stop, with this status (0 when shutdown
  // came first).
  bool exited() const { return exited_; }
  int exit_status() const { return shutdown_ ? 0 : 1; }

  position_encoding encoding() const { return encoding_; }

 private:
  struct open_document {
    std::string uri;
    std::string path;
    int64_t version = 0;
    editor_text text;
    // Whether its lone LFs are built as CR LF: the file's line ends when
    // it was opened (the editor may send LF whatever they are).
    bool crlf = true;
  };
  // A line source and a train source built together, and the findings the
  // last build gave each (the diagnostics of the protocol).
  struct built_pair {
    std::string line_path, train_path;
    std::string line_uri, train_uri;
    std::vector<nlohmann::json> line_findings, train_findings;
    // The scenario file's slots as built (the kilometric progressive).
    std::shared_ptr<const std::array<elemento, slot::numero>> slots;
    // Where each row landed (cells, slots), for hover.
    std::shared_ptr<const pair_landings> landings;
  };

  nlohmann::json request(const std::string& method, const nlohmann::json& params);
  void notification(const std::string& method, const nlohmann::json& params);
  void mark(const std::string& path);
  nlohmann::json hover(const nlohmann::json& params) const;
  nlohmann::json completion(const nlohmann::json& params) const;
  nlohmann::json definition(const nlohmann::json& params) const;
  nlohmann::json outline(const nlohmann::json& params) const;
  nlohmann::json code_actions(const nlohmann::json& params) const;
  // textDocument/formatting (formatting.cpp).
  nlohmann::json formatting(const nlohmann::json& params) const;
  // language_server_navigation.cpp
  nlohmann::json workspace_symbols(const nlohmann::json& params) const;
  nlohmann::json references(const nlohmann::json& params) const;
  // The last build's landings of the pair a document belongs to; null when
  // none was built.
  const pair_landings* landings_of_document(const std::string& path) const;
  // The open document a request names, or an error answer in `refused`.
  const open_document* requested(const nlohmann::json& params,
                                 nlohmann::json& refused) const;
  // The pairs a document belongs to, by line and train path.
  std::vector<std::pair<std::string, std::string>> pairs_of(
      const std::string& path) const;
  built_pair build_pair(const std::string& line, const std::string& train) const;
  // A document of a pair: the editor's text when open, else the file's.
  struct loaded_document {
    editor_text text;   // as the editor shows it (UTF-8)
    std::string bytes;  // as it is built (Windows-1252)
    std::vector<unencodable_character> unencodable;
  };
  // Nothing, with the reason in `problem`, when the file cannot be read.
  std::optional<loaded_document> load(const std::string& path,
                                      std::string& problem) const;
  nlohmann::json diagnostics_of(const std::string& uri, const std::string& path) const;
  std::string uri_of(const std::string& path) const;

  // Requests to the editor that a notification gave rise to.
  std::vector<std::string> to_editor_;
  bool watch_files_ = false;  // the editor watches files when asked
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  position_encoding encoding_ = position_encoding::utf16;
  std::map<std::string, open_document> documents_;  // by path
  std::map<std::string, bool> dirty_;               // paths changed since built
  std::map<std::string, built_pair> pairs_;         // by line path, LF, train path
  // Documents whose findings went out empty because they were closed.
  std::vector<std::string> closed_;
  uint64_t generation_ = 0;
};

// The path a file URI names ("file:///a/C%C3%A0.txt" -> "/a/Cà.txt"); ""
// for another scheme.
std::string path_of_uri(std::string_view uri);
// The file URI of a path.
std::string uri_of_path(std::string_view path);

// How long the editor must be quiet before the changed documents are built.
constexpr int quiet_milliseconds = 25;

// Serves one editor until it says exit or its input ends. `read` reads as
// read_standard_input does; `write` sends bytes and says whether it could.
// Returns the exit status: 0 after shutdown and exit, 1 otherwise, 2 when
// the output could not be written.
int serve_editor(const std::function<long(char*, size_t, int)>& read,
                 const std::function<bool(const std::string&)>& write);
