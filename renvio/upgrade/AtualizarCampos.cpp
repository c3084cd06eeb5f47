// AtualizarCampos <banco de referência> <banco do produto>
//
// Adds to the product database the tables and columns of the reference database that it lacks,
// all or nothing (see FieldUpgrade.h). Report lines go to standard output, error lines to
// standard error, each written out at once.
//
// Exit codes: 0 done or nothing to add; 1 failed and rolled back, the product database is as it
// was; 2 wrong arguments; 3 the reference database was refused (missing, no database, damaged,
// without tables) and the product database was not opened; 4 the product database could not be
// opened.
#include "renvio/upgrade/FieldUpgrade.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("uso: AtualizarCampos BANCO_DE_REFERENCIA BANCO_DO_PRODUTO\n", stderr);
        return 2;
    }
    return upgrade::AtualizarCampos(args[1], args[2], [](const QString& line, bool error) {
        std::FILE* stream = error ? stderr : stdout;
        std::fprintf(stream, "%s\n", qUtf8Printable(line));
        std::fflush(stream);
    });
}
