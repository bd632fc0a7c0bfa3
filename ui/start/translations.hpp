#pragma once

namespace zensomat {

// Makes the toolkit's own texts German (the buttons of the standard message boxes, the
// folder chooser, the context menus of entries) whatever the system's language: the
// program is German only. Loads Qt's German catalogue from Qt's translations folder;
// false when it is not installed, and the toolkit's texts then stay English.
bool install_german_translations();

}  // namespace zensomat
