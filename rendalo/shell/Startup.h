#pragma once

#include <functional>

class QApplication;
class TF_Iniciar;

// Program entry, step by step: main window, data module, splash, then the message loop. Returns
// the exit code. onShown, when given, runs once the main window has been shown.
int runRendalo(QApplication& application, const std::function<void(TF_Iniciar*)>& onShown = {});

// What the windows lend the core: message boxes on the screen and the first start's connection
// setup window.
void installWindowServices();

// Application title, Portuguese texts of Qt's own dialogs, the windows' services and the keys
// every window shares (Enter presses the focused button).
void prepareApplication(QApplication& application);
