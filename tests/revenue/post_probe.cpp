// Posts revenue entries into an application folder's database through the same code path as the
// entry window, for the tests of two programs posting at once. Given a fourth argument, it then
// keeps the database open for that many milliseconds without doing anything, as a program left
// open on another computer.
#include "platform/Application.h"
#include "platform/Error.h"
#include "rendalo/data/DataModule.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "uso: post-probe PASTA QUANTIDADE ATIVIDADE [ESPERA_MS]\n");
        return 2;
    }
    app::setFolder(QString::fromLocal8Bit(argv[1]));
    const int count = QString::fromLatin1(argv[2]).toInt();
    const int activity = QString::fromLatin1(argv[3]).toInt();
    TDM dm;
    if (!dm.connection().connected()) {
        std::fprintf(stderr, "sem conexão: %s\n", qUtf8Printable(dm.connection().cause));
        return 3;
    }
    try {
        for (int i = 0; i < count; ++i)
            fixtures::Revenue(activity, QStringLiteral("MARÇO"), 2024)
                .with(Money::fromCents(100 + i))
                .without(Money::fromCents(1))
                .day(QDate(2024, 3, 1))
                .post(dm);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(errorText(e)));
        return 1;
    }
    if (argc == 5) {
        std::printf("postado\n");
        std::fflush(stdout);
        QThread::msleep(QString::fromLatin1(argv[4]).toULong());
    }
    return 0;
}
