// The tool's commands, each defined in a file of its own and named once in
// command_list.def.
#pragma once

#include "tool/cli/command.h"

#define SCENARIO_COMMAND(name) extern const command name##_command;
#include "tool/commands/command_list.def"
#undef SCENARIO_COMMAND

// Every command, in the order of command_list.def.
command_list all_commands();
