#pragma once

class QProcess;

// Starts the process as it is set up and waits for its end while the program's windows keep
// painting and its timers run, taking no input from the user. False when it could not be
// started (the process's error says why); true once it has ended, whatever its exit code.
bool runWhilePainting(QProcess& process);
