/*
 * Expands command_list.def into a static array, which outlives the returned span.
 */
#include "tool/commands/command_list.h"

command_list all_commands() {
  static const command* const list[] = {
#define SCENARIO_COMMAND(name) &name##_command,
#include "tool/commands/command_list.def"
#undef SCENARIO_COMMAND
  };
  return list;
}
