// The options every command that reads the author's documents shares
// (build, check, report, serve, blame), as the command line gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct opzioni_build {
  std::string sorgente_linea;  // the paths as typed
  std::string sorgente_treno;
  std::string cartella = ".";        // where build writes the binary files
  bool senza_tracciato = false;      // --no-plan: no line plan file
  bool forza = false;                // --force: write despite errors
  std::optional<std::string> linea;  // --line, UTF-8
  std::optional<std::string> treno;  // --train, UTF-8
  bool colore = false;               // from --color and whether stderr is a terminal
  std::vector<std::string> avvisi;   // -W values: "no-NAME", "error"
  std::string formato = "text";      // --format: text, json or sarif
  int limite_errori = 20;            // --error-limit: errors shown, 0 for all
  int limite_avvisi = 100;           // --warning-limit: warnings shown, 0 for all
};
