#pragma once
// Size and place of the program's own dialogs: each opens large enough for
// its content and inside the screen, and where and as large as the user
// left it the last time (kept in the settings file, one section a window).

// Installs the watcher on the application once; later calls do nothing.
void ablakHelyFigyeles();
