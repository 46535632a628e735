// The language server: the protocol's messages in, its answers and the
// findings of the documents out, as JSON texts (framing is the caller's).
// A table sends each method to its handler: the requests to the features
// (features.h), the notifications to the open documents (documents.h).
// This layer and protocol_json.cpp are the only code that touches JSON.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/editor/documents.h"
#include "tool/editor/features.h"
#include "tool/editor/protocol.h"
#include "tool/editor/uris.h"

class language_server {
 public:
  // One message's body; returns the messages to send (answers and
  // notifications), bodies only.
  std::vector<std::string> handle(std::string_view body);
  // The messages read together, in order. A request that a
  // $/cancelRequest among them names is answered as cancelled, not run;
  // `before_shutdown` gives the messages to send before shutdown is
  // answered (the findings of a build still running).
  std::vector<std::string> handle_all(
      const std::vector<std::string>& bodies,
      const std::function<std::vector<std::string>()>& before_shutdown = {});
  // The answer to a message whose header had no length.
  std::vector<std::string> malformed_header();

  // Whether documents changed since the findings last published.
  bool pending() const { return documents_.pending(); }
  // What to build now, from the latest texts (document_store::run builds
  // it, here or on a worker).
  build_job job() { return documents_.job(encoding_); }
  // Builds the changed documents here and now.
  build_result build() { return document_store::run(job()); }
  // The findings of `b` as messages, unless a document changed after it was
  // built (then nothing: the next build will say).
  std::vector<std::string> publish(build_result b);

  // After the exit notification: stop, with this status (0 when shutdown
  // came first).
  bool exited() const { return exited_; }
  int exit_status() const { return shutdown_ ? 0 : 1; }

  position_encoding encoding() const { return encoding_; }

  // What a handler works with.
  const document_store& documents() const { return documents_; }
  document_store& documents() { return documents_; }
  // The open document a request names, as the features see it; an
  // invalid-params failure when it is not open.
  feature_document document(const nlohmann::json& params) const;

  nlohmann::json initialize(const nlohmann::json& params);
  nlohmann::json shutdown();
  void initialized();
  void exit() { exited_ = true; }

 private:
  std::vector<std::string> answer(const nlohmann::json& message);
  std::vector<std::string> request(const nlohmann::json& id, const std::string& method,
                                   const nlohmann::json& params);
  std::vector<std::string> notification(const std::string& method,
                                        const nlohmann::json& params);

  document_store documents_;
  std::vector<std::string> to_editor_;  // requests to the editor
  bool watch_files_ = false;            // the editor watches files when asked
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  position_encoding encoding_ = position_encoding::utf16;
};

// A request that fails: the error its answer carries.
struct request_failure {
  request_error error;
};

// How long the editor must be quiet before the changed documents are built.
constexpr int quiet_milliseconds = 25;

// Runs the builds apart from the loop that answers the editor.
class build_worker {
 public:
  virtual ~build_worker() = default;
  virtual void start(build_job job) = 0;
  // The result once the build has ended; nothing before.
  virtual std::optional<build_result> done() = 0;
  // The result, waiting for the build to end.
  virtual build_result wait() = 0;
};

// Builds on a thread of its own, so that requests are answered meanwhile.
std::unique_ptr<build_worker> thread_worker();
// Builds within start(), before the loop reads on.
std::unique_ptr<build_worker> inline_worker();

// Serves one editor until it says exit or its input ends. `read` reads as
// read_standard_input does; `write` sends bytes and says whether it could.
// Returns the exit status: 0 after shutdown and exit, 1 otherwise, 2 when
// the output could not be written. Builds run on `worker` (a thread of
// their own when none is given).
int serve_editor(const std::function<long(char*, size_t, int)>& read,
                 const std::function<bool(const std::string&)>& write,
                 std::unique_ptr<build_worker> worker = nullptr);
