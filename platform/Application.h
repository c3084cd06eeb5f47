#pragma once

#include <QString>

// The running program as a whole: where it lives and whether it was asked to end.
namespace app {

// Folder of the running executable, with a trailing separator. Tests point it elsewhere.
QString folder();
void setFolder(const QString& folder);

// Application folder followed by a relative name ("Base/BD.mdb").
QString path(const QString& relative);

// Executable name of a program on this platform ("Rendalo" here, "Rendalo.exe" on Windows).
QString executableName(const QString& program);

// Requests termination: sets the flag and quits the event loop when one runs.
void terminate();
bool terminated();
// Clears the flag (a new start-up in tests).
void resetTermination();

} // namespace app
