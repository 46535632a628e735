#include "tool/diagnostics/machine_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace {

// A document's path as SARIF names it: a URI reference with '/' between
// folders, every byte outside the unreserved set percent-encoded; an
// absolute path as a file URI.
TEST(UriDi, PathsAsUris) {
  const std::vector<std::pair<std::string, std::string>> casi = {
      {"L_linea.txt", "L_linea.txt"},
      {"Λ mia/Città-.txt", "%CE%9B%20mia/Citt%C3%A0-.txt"},
#ifdef _WIN32
      {"/tmp/a#b?c.txt", "/tmp/a%23b%3Fc.txt"},  // no drive: not absolute here
      {"Λ mia\\Città-.txt", "%CE%9B%20mia/Citt%C3%A0-.txt"},
      {"C:\\Dati\\x y.txt", "file:///C:/Dati/x%20y.txt"},
      {"\\Dati/x.txt", "/Dati/x.txt"},
#else
      {"/tmp/a#b?c.txt", "file:///tmp/a%23b%3Fc.txt"},
      {"/tmp/a b/L_linea.txt", "file:///tmp/a%20b/L_linea.txt"},
      {"./L_linea.txt", "./L_linea.txt"},
      {"a\\b.txt", "a%5Cb.txt"},   // '\' is a character of the name here
      {"C:/x.txt", "C%3A/x.txt"},  // no drives here: ':' is a character too
#endif
  };
  for (const auto& [percorso, uri] : casi) EXPECT_EQ(uri_di(percorso), uri) << percorso;
}

// A file name that is not UTF-8 (a Windows-1252 name on a UTF-8 system)
// stays findable: JSON gives its bytes beside the name it shows, SARIF's URI
// holds them percent-encoded.
TEST(MachineReport, ANameThatIsNotUtf8CanStillBeFound) {
  rendered_diagnostic d;
  d.level = severity::error;
  d.name = "signal-cell-taken";
  d.place = rendered_place{};
  d.place->file = "Citt\xe0_linea.txt";
  const nlohmann::json j = nlohmann::json::parse(json_report({d}));
  const nlohmann::json& location = j["diagnostics"][0]["location"];
  EXPECT_EQ(location["file"], "Citt\uFFFD_linea.txt");
  EXPECT_EQ(location["file_bytes"], "Q2l0dOBfbGluZWEudHh0");
  d.place->file = "Citt\u00e0_linea.txt";
  EXPECT_FALSE(
      nlohmann::json::parse(json_report({d}))["diagnostics"][0]["location"].contains(
          "file_bytes"));

  d.place->file = "Citt\xe0_linea.txt";
  const nlohmann::json sarif = nlohmann::json::parse(sarif_report({d}));
  EXPECT_EQ(sarif["runs"][0]["results"][0]["locations"][0]["physicalLocation"]
                 ["artifactLocation"]["uri"],
            "Citt%E0_linea.txt");
}

}  // namespace
