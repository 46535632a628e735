// Keyword tests on a token: a keyword matches wherever it occurs in the
// token. Most tests ignore the case of the letters; a few header keywords
// must match exactly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// Exact match, letter case included.
inline bool contiene(std::string_view token, std::string_view chiave) {
  return token.find(chiave) != std::string_view::npos;
}

// Match ignoring the case of the letters A to Z (the keywords are plain
// ASCII; other bytes must match as they stand).
inline bool contiene_nc(std::string_view token, std::string_view chiave) {
  auto minuscola = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  auto uguali = [&](char a, char b) { return minuscola(a) == minuscola(b); };
  return std::search(token.begin(), token.end(), chiave.begin(), chiave.end(), uguali) !=
         token.end();
}

// A section line: a token holding "[" and "]" that does not begin with "-"
// (leading blanks are already gone from a token).
inline bool riga_sezione(std::string_view token) {
  return contiene(token, "[") && contiene(token, "]") &&
         !(token.size() > 0 && token.front() == '-');
}

// The edit distance of two short lower-case words, a swap of two
// neighbouring letters counting as one edit as a lost, an added or a
// changed letter do: the typos authors make ("segnael", "stazone").
inline size_t distanza(std::string_view a, std::string_view b) {
  const size_t m = b.size();
  std::vector<size_t> due_prima(m + 1), prima(m + 1), ora(m + 1);
  for (size_t j = 0; j <= m; ++j) prima[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    ora[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      size_t d = std::min(
          {prima[j] + 1, ora[j - 1] + 1, prima[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d = std::min(d, due_prima[j - 2] + 1);
      ora[j] = d;
    }
    std::swap(due_prima, prima);
    std::swap(prima, ora);
  }
  return prima[m];
}
