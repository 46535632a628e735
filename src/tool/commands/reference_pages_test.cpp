// The reference pages in the source tree are what the tool generates from
// its own tables: the Markdown page of the rows, the manual pages scenario(1)
// and scenario-documents(5), and the README's table of the commands. With
// SCENARIO_WRITE_REFERENCE=1 in the environment the test writes them instead
// (scripts/update_reference.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tool/cli/command_line.h"
#include "tool/commands/command_list.h"
#include "tool/diagnostics/row_reference.h"

#ifdef SCENARIO_SOURCE_DIR
namespace {

struct pagina {
  const char* percorso;  // in the source tree
  std::string testo;
};

std::string leggi(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(ReferencePages, AreWhatTheToolGenerates) {
  const pagina pagine[] = {
      {"docs/rows.md", come_markdown(riferimento_completo())},
      {"docs/man/scenario-documents.5",
       come_man(riferimento_completo(), "scenario-documents", 5,
                "the rows of a train-driving scenario's source documents")},
      {"docs/man/scenario.1", manual_page(all_commands())},
  };
  const bool scrivi = std::getenv("SCENARIO_WRITE_REFERENCE") != nullptr;
  for (const pagina& p : pagine) {
    const std::string percorso = std::string(SCENARIO_SOURCE_DIR) + "/" + p.percorso;
    if (scrivi) {
      std::ofstream(percorso, std::ios::binary) << p.testo;
      continue;
    }
    EXPECT_TRUE(leggi(percorso) == p.testo)
        << p.percorso
        << " is not what the tool generates: run scripts/update_reference.sh";
  }
}

// The README's table of the commands lies between two marks; the rest of
// the README is written by hand.
TEST(ReferencePages, TheReadmeListsTheCommandsAsTheToolDefinesThem) {
  const std::string start =
      "<!-- the commands, generated: scripts/update_reference.sh -->\n";
  const std::string end = "<!-- end of the commands -->\n";
  const std::string path = std::string(SCENARIO_SOURCE_DIR) + "/README.md";
  std::string readme = leggi(path);
  const size_t from = readme.find(start);
  const size_t to = readme.find(end);
  ASSERT_NE(from, std::string::npos) << "README.md has no mark " << start;
  ASSERT_NE(to, std::string::npos) << "README.md has no mark " << end;
  ASSERT_LT(from, to);
  const size_t table = from + start.size();
  const std::string generated = command_table(all_commands());
  if (std::getenv("SCENARIO_WRITE_REFERENCE") != nullptr) {
    readme.replace(table, to - table, generated);
    std::ofstream(path, std::ios::binary) << readme;
    return;
  }
  EXPECT_EQ(readme.substr(table, to - table), generated)
      << "README.md's table of the commands is not what the tool generates: run "
         "scripts/update_reference.sh";
}

}  // namespace
#endif
