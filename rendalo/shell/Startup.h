#pragma once

#include <functional>

class QApplication;
class TF_Iniciar;

// Program entry, step by step: main window, data module, splash, then the message loop. Returns
// the exit code. onShown, when given, runs once the main window has been shown.
int runRendalo(QApplication& application, const std::function<void(TF_Iniciar*)>& onShown = {});

// Application title and Portuguese texts of Qt's own dialogs.
void prepareApplication(QApplication& application);
