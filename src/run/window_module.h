// The desktop window as a module of its own (a shared object beside the
// program), so that the program maps the window's toolkit only when a
// window opens. The program loads it at run time and finds its one entry
// point by name; the table below is all that crosses between the two, in
// plain C types.
#pragma once

// Raised whenever the table changes: a program loads only a module of its
// own version.
constexpr int window_module_version = 1;

extern "C" {

struct window_module {
  int version;
  // Opens the named display; false when it cannot be opened. The other
  // operations need it open.
  bool (*apri)(const char* display);
  // Shows the window with its one label, not modal, and returns once it is
  // on screen and drawn.
  void (*mostra_finestra)(const char* label);
  // Takes the window away.
  void (*chiudi_finestra)();
  // Shows the modal box with its one OK button and returns once it is closed.
  int (*mostra_messaggio)(const char* text);
};

// The module's one exported name.
const window_module* scenario_window_module();
}

// The entry point's name, as the program looks it up.
inline constexpr const char* window_module_entry = "scenario_window_module";
