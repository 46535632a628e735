/*
 * Starts the tool as a child whose preloaded library makes it stop itself with SIGSTOP at each
 * chosen call, and then steps it through those stops. stopped() waits for the next stop or for the
 * end. finish() can send a signal first, then resumes every further stop until the child ends. The
 * destructor kills a child that is still running. pid_ is -1 once the child has been reaped or
 * could not be started, and status_ then holds its wait status, or -1.
 */
#include "support/stopping_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

stopping_run::stopping_run(const std::string& folder,
                           const std::vector<std::string>& arguments,
                           const std::string& stop_at, const std::string& err_file) {
  std::vector<std::string> words{SCENARIO_TOOL};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings;
  // Any inherited LD_PRELOAD or ASAN_OPTIONS is dropped and set afresh below, so the child's
  // environment holds each of them once.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string w = *e;
    if (w.rfind("LD_PRELOAD=", 0) != 0 && w.rfind("ASAN_OPTIONS=", 0) != 0)
      settings.push_back(w);
  }
  settings.push_back(std::string("LD_PRELOAD=") + STOP_BEFORE_RENAME);
  settings.push_back("STOP_AT=" + stop_at);
  // Under the sanitizers the preloaded library comes before their runtime.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Existing sanitizer options are kept and the link-order check is appended. "detect_leaks=0"
  // becomes "detect_leaks=0:verify_asan_link_order=0"; an unset or empty value gives
  // "verify_asan_link_order=0" alone.
  settings.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                     (asan != nullptr && *asan != 0 ? ":" : "") +
                     "verify_asan_link_order=0");
  std::vector<char*> env;
  for (std::string& w : settings) env.push_back(w.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Every signal at its default and none blocked, whatever this process
  // (a server test ignores SIGPIPE) has made of them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  // If the spawn fails, pid_ stays -1, so stopped() returns false and finish() returns -1.
  if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), env.data()) != 0)
    pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

stopping_run::~stopping_run() {
  if (pid_ > 0) finish(SIGKILL);
}

bool stopping_run::stopped() {
  if (pid_ <= 0) return false;
  int status = 0;
  // WUNTRACED makes waitpid report a stop as well as an end.
  if (::waitpid(pid_, &status, WUNTRACED) != pid_) return false;
  if (WIFSTOPPED(status)) return true;
  status_ = status;
  pid_ = -1;
  return false;
}

int stopping_run::finish(int signal_number) {
  if (pid_ > 0) {
    if (signal_number != 0) ::kill(pid_, signal_number);
    // A SIGCONT is sent before each wait, so a child that is stopped now, or stops again at a
    // later call, goes on. The loop ends at the first status that is not a stop, or when waitpid
    // fails.
    for (;;) {
      ::kill(pid_, SIGCONT);
      int status = 0;
      if (::waitpid(pid_, &status, WUNTRACED) != pid_) break;
      if (WIFSTOPPED(status)) continue;
      status_ = status;
      break;
    }
    pid_ = -1;
  }
  return status_;
}
