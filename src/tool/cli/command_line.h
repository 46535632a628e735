// The tool's command line: scenario [--color=WHEN] COMMAND [OPTIONS] ...,
// over the list of commands it is handed (commands/command_list.def).
#pragma once

#include <string>

#include "tool/cli/command.h"

// Parses the arguments, runs the command and returns the exit status.
// --help and --version print to stdout; a usage error (a word that names no
// command, whatever follows it), or output that could not be written to
// stdout, is one line on stderr and status 2.
int run_command_line(int argc, char** argv, command_list commands);

// The manual page scenario(1), man(7) source, from the same command line:
// every command with its options and exit statuses.
std::string manual_page(command_list commands);

// The commands as the README lists them: a Markdown table of each command's
// synopsis and summary.
std::string command_table(command_list commands);
