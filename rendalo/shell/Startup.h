#pragma once

#include <functional>
#include <memory>

class QApplication;
class TDM;
class TF_Iniciar;

// Program entry, step by step: main window, data module, splash, then the message loop. Returns
// the exit code. onShown, when given, runs once the main window has been shown.
int runRendalo(QApplication& application, const std::function<void(TF_Iniciar*)>& onShown = {});

// What the windows lend the core: message boxes on the screen.
void installWindowServices();

// The data module, connected as start-up connects it: the setup window at a first start, the
// failure shown (and the program ending) when the database does not open.
std::unique_ptr<TDM> openDataModule();

// Application title, Portuguese texts of Qt's own dialogs, the windows' services and the keys
// every window shares (Enter presses the focused button).
void prepareApplication(QApplication& application);
