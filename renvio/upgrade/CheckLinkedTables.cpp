// CheckLinkedTables <banco de dados> <arquivo de saída>
//
// Tells the updater which tables of the product database it must not change: writes into the
// output file one line per table, "VINCULADA: <tabela>" for a linked one and "LOCAL: <tabela>"
// for one the file holds itself (see LinkedTables.h), and prints the same lines.
//
// Exit codes: 0 the file was written; 2 wrong arguments; 3 the database could not be read; 4 the
// output file could not be written. Except with 0 no output file is left.
#include "platform/Error.h"
#include "platform/Files.h"
#include "renvio/upgrade/LinkedTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("uso: CheckLinkedTables BANCO ARQUIVO_DE_SAIDA\n", stderr);
        return 2;
    }
    const QString database = args[1];
    const QString output = args[2];

    QStringList lines;
    try {
        lines = CheckLinkedTables(database);
    } catch (const Error& e) {
        std::fprintf(stderr, "Erro: %s\n", qUtf8Printable(e.message()));
        return 3;
    }

    const QByteArray text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    QDir().mkpath(QFileInfo(output).absolutePath());
    try {
        writeWholeFile(output, text);
    } catch (const Error& e) {
        std::fprintf(stderr, "Erro: %s\n", qUtf8Printable(e.message()));
        return 4;
    }
    std::fputs(text.constData(), stdout);
    return 0;
}
