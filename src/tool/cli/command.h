// A command of the tool as the command line takes it: its name, its line of
// help and its definition. Each command is one file in commands/ that
// defines one of these; commands/command_list.def names them all, and the
// command line is handed that list.
#pragma once

#include <functional>
#include <span>

namespace CLI {
class App;
}

// Options every command sees, filled when the line is parsed.
struct global_options {
  bool colour = false;  // from --color and whether stderr is a terminal
};

// What a command runs once the command line is parsed: it returns the exit
// status and says on stderr, in one line, what stopped it.
using command_run = std::function<int()>;

struct command {
  const char* name;
  const char* summary;  // its line in --help, scenario(1) and the README
  // Declares the command's options (and its footer) on `app`, the
  // subcommand made for it, and returns what to run with them.
  command_run (*options)(CLI::App& app, const global_options& global);
};

using command_list = std::span<const command* const>;
