// The one place the tool prints from. What a command prints goes to stdout
// in one piece, and a failure to write it (a full disk, a closed pipe) is a
// failure like any other; every line on stderr starts "scenario: " and shows
// control characters as escapes, so that a file name cannot act on the
// terminal.
#pragma once

#include <string>
#include <string_view>

// Writes `text` to stdout and flushes it. Returns `status`, or the failure
// status once the line saying what failed is on stderr.
int print_output(const std::string& text, int status);

// "scenario: <text>" on stderr: a line for the user (a summary, a note, a
// failure's reason).
void say(const std::string& text);

// "scenario: <message>" on stderr; the status of a usage or file failure.
int fail(const std::string& message);

// Text made elsewhere (rendered findings, their summary) on stderr as it is.
void write_stderr(std::string_view text);
