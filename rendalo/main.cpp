/*
 * Starts the Qt application and returns what runRendalo returns.
 */
#include "rendalo/shell/Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return runRendalo(application);
}
