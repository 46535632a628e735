/*
 * Builds one CLI11 command line from the handed command list and uses it three ways:
 * run_command_line parses argv and runs the chosen command's closure, while manual_page and
 * command_table read the same declared options and descriptions to write scenario(1) and the
 * README table. command_line holds the top-level app, the --color and --explain values, the shared
 * global_options, and each subcommand paired with the closure its definer returned. A run goes
 * through four steps in order: the command word is checked, the line is parsed, the colour is set,
 * and then either --explain or the parsed subcommand's closure runs. Every parse error goes
 * through usage_error, which writes one stderr line and returns status 2.
 */
#include "tool/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/platform/system.h"

namespace {

// "build, check or new".
std::string command_names(const CLI::App& app) {
  // Every subcommand as declared, in order, joined with commas and a final "or": the names a, b
  // and c give "a, b or c", and a single name stands alone.
  std::vector<std::string> names;
  for (const CLI::App* c : app.get_subcommands({})) names.push_back(c->get_name());
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

// Rewrites CLI11's message into the tool's one-line form and ends it with the --help command to
// run.
int usage_error(const CLI::App& app, const CLI::ParseError& e) {
  std::string message = e.what();
  // No command: a word that is none, or an unknown option, says more than
  // the missing command.
  if (app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&e)) {
    // A RequiredError with no subcommand parsed means no command was found; remaining() holds the
    // words CLI11 left unused, and the first of them is named, otherwise every command's name is
    // listed.
    std::vector<std::string> rest = app.remaining();
    message = rest.empty() ? "a command is required: " + command_names(app)
                           : "the following argument was not expected: " + rest.front();
  }
  // An option given without its value: CLI11 says "-W: 1 required  missing".
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr &&
      message.find(" missing") != std::string::npos) {
    // Keeps the option's name before the colon: "-W: 1 required  missing" becomes "-W needs a
    // value".
    message = message.substr(0, message.find(':')) + " needs a value";
  }
  // A sentence goes on in lower case after "scenario: "; a name such as
  // LINE_SOURCE stays as it is.
  if (message.size() > 1 && std::islower(static_cast<unsigned char>(message[1]))) {
    // Only the first letter changes, and only when the second is lower case: "The following..."
    // becomes "the following...", while "LINE_SOURCE is required" keeps its capital.
    message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
  }
  std::string help = "scenario";
  // Follows the first parsed subcommand down from the top, so a failure inside build points to
  // 'scenario build --help', and one before any command points to 'scenario --help'.
  for (const CLI::App* c = &app; !c->get_subcommands().empty();) {
    c = c->get_subcommands().front();
    help += " " + c->get_name();
  }
  return fail(message + " (see '" + help + " --help')");
}

bool colour_for(const std::string& when) {
  if (when == "always") return true;
  if (when == "never") return false;
  // For "auto", colour is used only when colour_terminal() holds and NO_COLOR is unset, whatever
  // value it has.
  return colour_terminal() && std::getenv("NO_COLOR") == nullptr;
}

const command* find_command(command_list commands, std::string_view name) {
  for (const command* c : commands) {
    // Exact, case-sensitive match on the name; nullptr when none matches.
    if (name == c->name) return c;
  }
  return nullptr;
}

// The word that names the command: the first that is neither one of the
// program's options nor an option's value; "" when there is none.
std::string command_word(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // After "--" every word is an argument, so no command word is looked for.
    if (a == "--") return "";
    // These two take their value as the next word, which is skipped so that 'scenario --explain
    // build' does not read build as the command; the '--color=never' form is one word starting
    // with '-' and is passed over below.
    if (a == "--color" || a == "--explain") {
      ++i;
      continue;
    }
    // Any other word starting with '-' is taken as an option that carries no separate value.
    if (!a.starts_with("-")) return std::string(a);
  }
  return "";
}

// The command line: the program's options and every command with its own.
struct command_line {
  CLI::App app{
      "Checks the source documents of a train-driving scenario and builds the binary "
      "files the simulator loads.",
      "scenario"};
  std::string explain_word;
  CLI::Option* explain = nullptr;
  std::string when = "auto";
  // Handed by reference to every definer, whose closures may read it when they run;
  // run_command_line sets colour after parsing and before any run, so this object must outlive the
  // closures.
  global_options global;
  // Each subcommand beside the closure its definer returned; after parsing, the parsed one's
  // closure is run, and manual_page and command_table walk this list in the order of the command
  // list.
  std::vector<std::pair<CLI::App*, command_run>> defined;

  explicit command_line(command_list commands) {
    app.set_version_flag("--version", "scenario " SCENARIO_VERSION);
    // At most one command; zero is allowed so that --explain, --help and --version work alone, and
    // a missing command is then reported by run_command_line.
    app.require_subcommand(0, 1);
    explain =
        app.add_option("--explain", explain_word, "The same as 'scenario explain WORD'")
            ->type_name("WORD");
    app.footer(
        "Exit status: 0 no error in the documents, 1 errors in the documents, 2 a usage "
        "error or a file failure.");
    app.add_option("--color", when, "Colour the diagnostics: auto, always or never")
        ->check(CLI::IsMember({"auto", "always", "never"}))
        ->type_name("WHEN");
    for (const command* c : commands) {
      CLI::App* sub = app.add_subcommand(c->name, c->summary);
      // Options the subcommand does not know go up to the top app, so --color and --explain are
      // accepted after the command word too.
      sub->fallthrough();
      // Definers run here, in list order, so each command's options exist before parsing and
      // before the manual reads them.
      defined.emplace_back(sub, c->options(*sub, global));
    }
  }
};

// --explain WORD: the explain command run with WORD.
int run_explain(command_list commands, const std::string& word) {
  // Looks the explain command up by name; without it in the list, --explain is a usage failure.
  const command* explain = find_command(commands, "explain");
  if (explain == nullptr) return fail("--explain needs the explain command");
  // A separate app holding only the explain subcommand, so explain's own options and checks judge
  // WORD as 'scenario explain WORD' would; global stays at its defaults, so there is no colour.
  CLI::App app{"", "scenario"};
  CLI::App* sub = app.add_subcommand(explain->name);
  const global_options global;
  const command_run run = explain->options(*sub, global);
  // CLI11's vector parse takes the words last first, so this reads as 'explain -- WORD': the '--'
  // keeps a WORD that starts with '-' from being taken as an option.
  std::vector<std::string> arguments = {word, "--", explain->name};  // in reverse
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& e) {
    return usage_error(app, e);
  }
  return run();
}

}  // namespace

int run_command_line(int argc, char** argv, command_list commands) {
  command_line line(commands);
  CLI::App& app = line.app;
  // The word is checked before parsing, so a misspelled command gets one plain message even when
  // the words after it would also fail to parse.
  const std::string word = command_word(argc, argv);
  if (!word.empty() && find_command(commands, word) == nullptr) {
    return fail("the following argument was not expected: " + word +
                " (see 'scenario --help')");
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // --help or --version: written as any other output.
    std::ostringstream text, errors;
    // app.exit writes the help or version text into text; going through print_output turns a
    // failed stdout write into a status-2 failure.
    const int status = app.exit(e, text, errors);
    return print_output(text.str(), status);
  } catch (const CLI::ParseError& e) {
    return usage_error(app, e);
  }

  // Set only after a successful parse, since --color must be read first; the closures see the
  // value through their global_options reference.
  line.global.colour = colour_for(line.when);
  // --explain takes precedence over any command word given with it.
  if (line.explain->count() > 0) return run_explain(commands, line.explain_word);
  for (auto& [sub, run] : line.defined) {
    // At most one subcommand can be parsed, so the first one found is the command.
    if (sub->parsed()) return run();
  }
  // Reached when neither a command nor --explain was given.
  return fail("a command is required: " + command_names(app) +
              " (see 'scenario --help')");
}

// --- the manual page scenario(1) and the README's table ---------------------

namespace {

// "--line NAME", "DIR", "-W VALUE".
std::string option_name(const CLI::Option* o) {
  // Positionals show their declared name; other options show all their names, so -o,--output is
  // listed with both.
  std::string name = o->get_positional() ? o->get_name(true) : o->get_name(false, true);
  std::string value = o->get_type_name();
  value = value.substr(0, value.find(':'));  // without the validator's list
  // Flags (expected max 0) and positionals get no value word, and an empty type name, as set for
  // the sources and -W, adds none either.
  if (!o->get_positional() && !value.empty() && o->get_expected_max() != 0)
    name += " " + value;
  return name;
}

std::vector<parte_riferimento> options_of(const CLI::App& c) {
  std::vector<parte_riferimento> out;
  for (const CLI::Option* o : c.get_options()) {
    // The help option and options without a description stay out of the manual.
    if (o == c.get_help_ptr() || o->get_description().empty()) continue;
    parte_riferimento v;
    v.t = parte_riferimento::tipo::voce;
    v.testo = "`" + option_name(o) + "`";
    std::string d = o->get_description();
    // Each description ends in a full stop: "The folder to write into" becomes "The folder to
    // write into.".
    if (!d.empty() && d.back() != '.') d += '.';
    v.righe = {d};
    out.push_back(std::move(v));
  }
  return out;
}

// "scenario build LINE_SOURCE TRAIN_SOURCE".
std::string synopsis(const CLI::App& c) {
  std::string s = "scenario " + c.get_name();
  for (const CLI::Option* o : c.get_options()) {
    // Only positionals, in declaration order; the options are listed below the command's heading
    // instead.
    if (o->get_positional()) s += " " + o->get_name(true);
  }
  return s;
}

parte_riferimento man_paragraph(std::string text) {
  parte_riferimento p;
  p.testo = std::move(text);
  return p;
}

void man_heading(riferimento& r, int level, std::string text) {
  parte_riferimento p;
  p.t = parte_riferimento::tipo::titolo;
  p.livello = level;
  p.testo = std::move(text);
  r.push_back(std::move(p));
}

// One level-3 heading per command, in list order, holding its synopsis; then its summary with a
// full stop, its options, and its footer (diff's exit statuses) when it has one.
void man_commands(riferimento& r, const command_line& line) {
  man_heading(r, 2, "Commands");
  for (const auto& [sub, run] : line.defined) {
    man_heading(r, 3, synopsis(*sub));
    r.push_back(man_paragraph(sub->get_description() + "."));
    for (parte_riferimento& p : options_of(*sub)) r.push_back(std::move(p));
    if (!sub->get_footer().empty()) r.push_back(man_paragraph(sub->get_footer()));
  }
}

}  // namespace

std::string manual_page(command_list commands) {
  // A whole command line is built, running every definer, only to read what they declared; none of
  // the returned closures is run here.
  const command_line line(commands);
  riferimento r;
  man_heading(r, 2, "Synopsis");
  r.push_back(man_paragraph("`scenario` [`--color` WHEN] COMMAND [OPTIONS] [ARGUMENTS]"));
  r.push_back(man_paragraph("`scenario` `--explain` WORD | `--help` | `--version`"));
  man_heading(r, 2, "Description");
  r.push_back(man_paragraph(line.app.get_description()));
  r.push_back(man_paragraph(
      "The author's tool of scenario_build. It works on an author's source documents "
      "where they lie and never changes, moves or deletes them; findings go to stderr in "
      "the compilers' form. What every row of the documents holds is in "
      "scenario-documents(5), and `scenario explain` tells it too."));
  man_heading(r, 2, "Options");
  for (parte_riferimento& p : options_of(line.app)) r.push_back(std::move(p));
  man_commands(r, line);
  man_heading(r, 2, "Exit status");
  // The exit-status section reuses the top app's footer, so --help and the manual say the same.
  r.push_back(man_paragraph(line.app.get_footer()));
  man_heading(r, 2, "Examples");
  parte_riferimento examples;
  examples.t = parte_riferimento::tipo::codice;
  examples.righe = {
      "scenario new mia --blank --line Mia --train Prova",
      "scenario check mia/Mia_linea.txt mia/Mia_Prova-.txt",
      "scenario build mia/Mia_linea.txt mia/Mia_Prova-.txt -o out",
      "scenario explain segnale",
      "scenario explain signal-cell-taken",
  };
  r.push_back(std::move(examples));
  man_heading(r, 2, "See also");
  r.push_back(man_paragraph("scenario-documents(5), scenario_build's README."));
  return come_man(r, "scenario", 1,
                  "check and build the documents of a train-driving scenario");
}

// One Markdown row per command, built from the same synopsis and summary the manual uses.
std::string command_table(command_list commands) {
  const command_line line(commands);
  std::string out = "| Command | What it does |\n|---|---|\n";
  for (const auto& [sub, run] : line.defined)
    out += "| `" + synopsis(*sub) + "` | " + sub->get_description() + " |\n";
  return out;
}
