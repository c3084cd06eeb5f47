#pragma once

#include <QString>

#include <chrono>
#include <functional>

// The running program as a whole: where it lives and whether it was asked to end.
namespace app {

// Folder of the running executable, with a trailing separator. Tests point it elsewhere.
QString folder();
void setFolder(const QString& folder);

// Application folder followed by a relative name ("Base/BD.mdb").
QString path(const QString& relative);

// Executable name of a program on this platform ("Rendalo" here, "Rendalo.exe" on Windows).
QString executableName(const QString& program);

// A value of the maker's deployment (a server address, a CA file): the environment variable of
// that name when it is set and not empty, else the value the build was configured with.
QString deploymentValue(const char* variable, const QString& configured);

// Requests termination: sets the flag and ends at once every event loop that runs (modal windows
// included), whatever the windows say; code that runs before the application's loop checks
// terminated() between its steps.
void terminate();
bool terminated();
// Clears the flag (a new start-up in tests).
void resetTermination();

// Waits that long while the windows keep painting and timers run, taking no input from the
// user; returns at once when termination is requested (before or during the wait).
void pause(std::chrono::milliseconds length);

// Runs the application's event loop (loop, or QCoreApplication::exec) until termination, and
// gives its exit code; returns 0 at once when termination was requested before.
int runMainLoop(const std::function<int()>& loop = {});

} // namespace app
