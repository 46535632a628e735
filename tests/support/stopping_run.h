// Test support: the built tool run with a preloaded library that stops it
// (SIGSTOP) at a chosen call, so that a test can act at a known moment: an
// edit planted while it formats, a signal sent with its temporary file in
// place. POSIX only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class stopping_run {
 public:
  // Starts the tool with `arguments` in `folder`, stopping at each call of
  // `stop_at` ("rename": just before renaming; "mkostemp": just after its
  // temporary file is made). Its stdout goes nowhere, its stderr to
  // `err_file`.
  stopping_run(const std::string& folder, const std::vector<std::string>& arguments,
               const std::string& stop_at, const std::string& err_file);
  ~stopping_run();
  stopping_run(const stopping_run&) = delete;
  stopping_run& operator=(const stopping_run&) = delete;

  // Waits for the next stop: true when it stopped, false when it ended.
  bool stopped();
  // Lets it go on until it ends (after `signal_number`, if not 0) and
  // returns its wait status; -1 when it was not running.
  int finish(int signal_number = 0);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};
