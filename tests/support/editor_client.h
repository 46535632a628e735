// Test support: an editor speaking to the language server in memory, one
// JSON message at a time, as the server's tests and fuzz checks drive it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tool/editor/language_server.h"

struct editor_client {
  language_server server;
  int next_id = 1;

  // Every message the server sends for `body`, parsed.
  std::vector<nlohmann::json> send(const std::string& body) {
    std::vector<nlohmann::json> out;
    for (const std::string& m : server.handle(body))
      out.push_back(nlohmann::json::parse(m));
    return out;
  }
  // A request, and its one answer.
  nlohmann::json ask(const std::string& method,
                     const nlohmann::json& params = nlohmann::json::object()) {
    const std::vector<nlohmann::json> out = send(nlohmann::json{
        {"jsonrpc", "2.0"},
        {"id", next_id++},
        {"method", method},
        {"params", params}}.dump());
    EXPECT_EQ(out.size(), 1u) << method;
    return out.empty() ? nlohmann::json() : out[0];
  }
  // A notification, which has no answer.
  void tell(const std::string& method,
            const nlohmann::json& params = nlohmann::json::object()) {
    EXPECT_TRUE(
        send(nlohmann::json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}
                 .dump())
            .empty())
        << method;
  }
  // initialize and initialized; the answer to initialize.
  nlohmann::json start(const nlohmann::json& capabilities = nlohmann::json::object()) {
    const nlohmann::json answer =
        ask("initialize", {{"processId", nullptr}, {"capabilities", capabilities}});
    tell("initialized");
    return answer;
  }
  void open(const std::string& path, const std::string& text) {
    tell("textDocument/didOpen", {{"textDocument",
                                   {{"uri", uri_of_path(path)},
                                    {"languageId", "scenario"},
                                    {"version", 1},
                                    {"text", text}}}});
  }
  // The findings published once the editor is quiet, by URI.
  std::map<std::string, nlohmann::json> settle() {
    std::map<std::string, nlohmann::json> by_uri;
    for (const std::string& m : server.publish(server.build())) {
      const nlohmann::json n = nlohmann::json::parse(m);
      EXPECT_EQ(n["method"], "textDocument/publishDiagnostics");
      by_uri[n["params"]["uri"]] = n["params"]["diagnostics"];
    }
    return by_uri;
  }
};
