// The desktop backend where the window module is built: the window and the
// error box come from the module (window_fltk.cpp), loaded at run time only
// when a display is named, so that the program starts, and does its whole
// job on the terminal, on a machine without the window's toolkit. The
// module loads and the window opens on a thread of their own while the run
// goes on; whatever needs the window next waits for that thread first.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "run/platform.h"
#include "run/window_module.h"

#ifndef SCENARIO_WINDOW_MODULE_NAME
#define SCENARIO_WINDOW_MODULE_NAME "scenario_build_window.so"
#endif

namespace {

// The module's file beside the program first (the build folder, or a
// folder the program was unpacked in), then where the package installs it.
const char* const module_name = SCENARIO_WINDOW_MODULE_NAME;
#ifdef SCENARIO_WINDOW_MODULE_INSTALLED
const char* const module_installed = SCENARIO_WINDOW_MODULE_INSTALLED;
#else
const char* const module_installed = nullptr;
#endif

void on_terminal(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// The module, loaded and its display open; null when it cannot be had.
const window_module* load_module(const char* display) {
  const std::string folder = program_folder();
  void* handle = nullptr;
  if (!folder.empty()) {
    const std::string beside = (folder == "/" ? "" : folder) + "/" + module_name;
    handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (handle == nullptr && module_installed != nullptr) {
    handle = ::dlopen(module_installed, RTLD_NOW | RTLD_LOCAL);
  }
  if (handle == nullptr) return nullptr;
  using entry = const window_module* (*)();
  auto find = reinterpret_cast<entry>(::dlsym(handle, window_module_entry));
  const window_module* m = find != nullptr ? find() : nullptr;
  if (m == nullptr || m->version != window_module_version) {
    ::dlclose(handle);
    return nullptr;
  }
  // Once the toolkit has tried the display it stays mapped: its caches and
  // exit handlers may still point into it.
  return m->apri(display) ? m : nullptr;
}

struct desktop_state {
  std::string display;
  std::thread opening;  // loads the module and shows the first window
  const window_module* module = nullptr;

  // Waits for the window's thread; the module (or its absence) is known after.
  void wait() {
    if (opening.joinable()) opening.join();
  }
  ~desktop_state() { wait(); }

  void show(const std::string& label) {
    if (opening.joinable() || module != nullptr) {
      wait();
      if (module != nullptr) {
        module->mostra_finestra(label.c_str());
      } else {
        on_terminal(label);
      }
      return;
    }
    // The first window: the module loads beside the run, or in its place
    // where no thread can be had.
    try {
      opening = std::thread([this, label] { open(label); });
    } catch (const std::system_error&) {
      open(label);
    }
  }

  void open(const std::string& label) noexcept {
    try {
      module = load_module(display.c_str());
      if (module != nullptr) {
        module->mostra_finestra(label.c_str());
        return;
      }
    } catch (const std::exception&) {
      module = nullptr;  // out of memory while loading: the terminal stands in
    }
    on_terminal(label);
  }
};

platform desktop_platform(const char* display) {
  auto s = std::make_shared<desktop_state>();
  s->display = display;
  platform p;
  p.mostra_finestra = [s](const std::string& label) { s->show(label); };
  p.attendi_finestra = [s] { s->wait(); };
  p.chiudi_finestra = [s] {
    s->wait();
    if (s->module != nullptr) s->module->chiudi_finestra();
  };
  p.mostra_messaggio = [s](const std::string& text) {
    s->wait();
    if (s->module == nullptr) {
      on_terminal(text);
      return 1;  // the OK button
    }
    return s->module->mostra_messaggio(text.c_str());
  };
  p.termina = [](int exit_status) { std::exit(exit_status); };
  return p;
}

}  // namespace

platform default_platform() {
  // No display named: the window's toolkit is never loaded.
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return terminal_platform();
  return desktop_platform(name);
}
