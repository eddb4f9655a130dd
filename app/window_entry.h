// SPDX-License-Identifier: MIT
#pragma once

// The window face as a module of its own, loaded by the executable only when it opens the window:
// the command line then never pays for loading Qt Widgets and the window's code at its start.
extern "C" {

// Runs the application and its window until it closes; the process's exit status.
int shotmountWindowMain(int argc, char **argv);
}
