// Updater benchmark: the updater's window installs a newer version from a 20 MB package served
// over HTTPS on the loopback interface (a certificate of its own), with the real helper programs
// and 7-Zip beside it and the pauses between the steps set to nothing. Times the installation
// (download of the package, backup, unpacking, copy and replacement of the executable), the whole
// run, and the longest stretch in which the window could not repaint (a 5 ms timer that must
// keep ticking).
//
//   bench-renvio [runs]        (default 5)
#include "bench/BenchMessages.h"
#include "bench/BenchStats.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/VersionInfo.h"
#include "renvio/TF_Atualizador.h"
#include "tests/support/LoopbackServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kInstallTargetMs = 2000.0;
// Pass mark for the median install time: runBench returns 1 when the median reaches it, and main
// hands that back as the exit code.
constexpr qsizetype kPackageBytes = 20 * 1024 * 1024;

// Makes any missing parent folders first, so callers can name files deep inside a fresh temporary
// tree. Returns false if the open fails or fewer bytes were written than given.
bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Succeeds only if the process ends normally with exit code 0 within 120 s. An empty folder leaves
// the child in the benchmark's own working directory.
bool run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Runs the statements in order on a SQLite file, and the && stops at the first failure. The
// connection and query live in an inner scope because removeDatabase must run after every object
// using connection "b" is gone. The name is then free for the next call.
bool sql(const QString& database, const QStringList& statements) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("b"));
        db.setDatabaseName(database);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& statement : statements)
            ok = ok && q.exec(statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("b"));
    return ok;
}

bool copyExecutable(const QString& from, const QString& to) {
    // QFile::copy does not overwrite an existing file, so the target is removed first. The owner's
    // execute bit is then added so the copy can be started.
    QFile::remove(to);
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ExeOwner);
}

// A program of the given version, padded with bytes that do not compress.
QByteArray program(const FileVersion& version, qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42 + version.minor);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    // The replacement is the same length as the bytes it replaces, so the array stays exactly size
    // bytes long.
    bytes.replace(1024, versionBlockBytes(version).size(), versionBlockBytes(version));
    return bytes;
}

// Ends the run; the servers and folders go with the objects that hold them.
[[noreturn]] void fail(const char* what) {
    // The exception unwinds runBench, so the destructors of the QTemporaryDir and the
    // LoopbackServer run before main prints the message and returns 2.
    throw std::runtime_error(what);
}

} // namespace

int runBench(QApplication& application, int runs) {
    // Messages takes ownership of the sink. The raw pointer is kept so each run can fail when any
    // message was counted.
    auto counting = std::make_unique<bench::CountingMessages>();
    bench::CountingMessages* messages = counting.get();
    Messages::install(std::move(counting));

    QTemporaryDir work;
    // The server root is work/served, so files written here are served under /AtualizacaoMEI/. The
    // trailing slashes let file names be appended directly.
    const QString served = work.filePath(QStringLiteral("served/AtualizacaoMEI/"));
    const QString folder = work.filePath(QStringLiteral("app/"));
    QString cert;
    QString key;
    // The same certificate file is later exported as RENVIO_CA_FILE.
    if (!makeLoopbackCertificate(work.path(), cert, key))
        fail("openssl could not make a certificate");
    LoopbackServer server(
        {QStringLiteral("https"), work.filePath(QStringLiteral("served")), cert, key});
    if (server.port() == 0)
        fail("the HTTPS server did not start");
    // app::deploymentValue prefers a non-empty environment variable over the configured value, so
    // these must be set before the first window is created.
    qputenv("RENVIO_BASE_URL", "https://127.0.0.1:" + QByteArray::number(server.port()));
    qputenv("RENVIO_CA_FILE", cert.toLocal8Bit());

    // What the maker publishes: version, template, reference database, a 20 MB package.
    const QByteArray oldProgram = program({1, 0, 0, 0}, kPackageBytes);
    // The installed database gets these two tables. The reference database also gets TB_AGENDA, so
    // the two differ by one table.
    const QStringList schema = {
        QStringLiteral("CREATE TABLE TB_USUARIO (COD_USU INTEGER PRIMARY KEY, NOME TEXT)"),
        QStringLiteral("CREATE TABLE TB_MEI_RECEITA (ID INTEGER PRIMARY KEY, VALOR TEXT)")};
    if (!write(served + QStringLiteral("VersaoFTP.ini"), "[VersaoID]\r\nNumero=1.2.0.0\r\n") ||
        !write(served + QStringLiteral("Vizora_MEI.ini"), "[RENVIO]\r\nTEXTO=s\r\n") ||
        !sql(served + QStringLiteral("BaseOrigemMEI.mdb"),
             schema + QStringList{QStringLiteral("CREATE TABLE TB_AGENDA (ID INTEGER)")}))
        fail("could not write the server's files");
    const QString staging = work.filePath(QStringLiteral("staging"));
    // 7-Zip runs inside the staging folder and archives ".", so the package holds the path
    // Atualizacao/<executable> relative to that folder.
    if (!write(staging + QStringLiteral("/Atualizacao/") +
                   app::executableName(QStringLiteral("Rendalo_Atu")),
               program({1, 2, 0, 0}, kPackageBytes)) ||
        !run(QStringLiteral(SEVEN_ZIP),
             {QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-mx=1"),
              served + QStringLiteral("Atualizacao.rar"), QStringLiteral(".")},
             staging))
        fail("could not make the package");
    const qint64 packageSize = QFileInfo(served + QStringLiteral("Atualizacao.rar")).size();

    // The product folder: the helper programs and 7-Zip beside the updater.
    QDir().mkpath(folder);
    if (!copyExecutable(QStringLiteral(CHECK_LINKED_TABLES),
                        folder + app::executableName(QStringLiteral("CheckLinkedTables"))) ||
        !copyExecutable(QStringLiteral(ATUALIZAR_CAMPOS),
                        folder + app::executableName(QStringLiteral("AtualizarCampos"))) ||
        !copyExecutable(QStringLiteral(SEVEN_ZIP),
                        folder + app::executableName(QStringLiteral("7z"))))
        fail("could not lay out the product folder");
    // From here on, every app::path lookup resolves inside the product folder.
    app::setFolder(folder);
    TF_Atualizador::setPausePercent(0);

    std::vector<double> installs;
    std::vector<double> wholes;
    std::vector<double> blocks;
    for (int i = 0; i < runs; ++i) {
        // Each run starts from the version installed before.
        QDir(folder + QStringLiteral("Atualizacao")).removeRecursively();
        QDir(folder + QStringLiteral("BKP_Cliente")).removeRecursively();
        QFile::remove(folder + QStringLiteral("Base/BD.mdb"));
        QDir().mkpath(folder + QStringLiteral("Base"));
        if (!write(folder + app::executableName(QStringLiteral("Rendalo")), oldProgram) ||
            !sql(folder + QStringLiteral("Base/BD.mdb"), schema))
            fail("could not reset the product folder");
        // runMainLoop returns 0 at once while the termination flag is set. The reset also runs one
        // pass of the application's loop if earlier loops were ended outside it, so modal loops
        // can start again.
        app::resetTermination();

        TF_Atualizador window;
        QElapsedTimer clock;
        double installStart = -1;
        double installEnd = -1;
        // Only the log's last line is checked on each change, and a later match overwrites the
        // time. A line never seen leaves its time at -1, which fails the run.
        QObject::connect(window.MemoLog, &QPlainTextEdit::textChanged, &window, [&] {
            const QString last = window.MemoLog->toPlainText().section(QLatin1Char('\n'), -1);
            if (last.contains(QStringLiteral("Nova versão disponível")))
                installStart = bench::elapsedMs(clock);
            if (last.contains(QStringLiteral("Substituindo executável")))
                installEnd = bench::elapsedMs(clock);
        });
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(5);
        // Every gap between ticks longer than 5 ms is time the event loop could not run. For
        // example, a 300 ms copy on this thread would show as longest ≈ 300.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, bench::elapsedMs(sinceTick));
            sinceTick.start();
        });
        clock.start();
        window.show();
        sinceTick.start();
        ticker.start();
        app::runMainLoop([&application] { return application.exec(); });
        ticker.stop();
        // whole spans from just before show() to the end of the application's loop.
        const double whole = bench::elapsedMs(clock);
        // A run counts only if both log lines were seen, no message was counted, and the replaced
        // executable now reads as 1.2.0.0. Otherwise the whole log goes into the error.
        if (installStart < 0 || installEnd < 0 || messages->count > 0 ||
            readFileVersion(folder + app::executableName(QStringLiteral("Rendalo"))) !=
                std::optional<FileVersion>(FileVersion{1, 2, 0, 0}))
            fail(qPrintable(QStringLiteral("the installation did not complete:\n") +
                            window.MemoLog->toPlainText()));
        installs.push_back(installEnd - installStart);
        wholes.push_back(whole);
        blocks.push_back(longest);
    }

    // The pass mark uses the median. For example, runs of 1800, 1900 and 2500 ms give a median of
    // 1900 and exit 0, while the max still shows 2500.
    const double install = bench::median(installs);
    std::printf("package: %.1f MB (7z), %d runs, pauses off\n",
                static_cast<double>(packageSize) / 1048576.0, runs);
    std::printf("download + backup + unpack + copy + replace: median %.0f ms, max %.0f ms "
                "(target < %.0f ms)\n",
                install, *std::max_element(installs.begin(), installs.end()), kInstallTargetMs);
    std::printf("whole run (probe, template, reference, install, upgrade): median %.0f ms\n",
                bench::median(wholes));
    std::printf("longest stretch without a repaint: median %.1f ms, max %.1f ms\n",
                bench::median(blocks), *std::max_element(blocks.begin(), blocks.end()));
    std::printf("peak memory: %.1f MB\n", bench::peakMegabytes());
    return install < kInstallTargetMs ? 0 : 1;
}

int main(int argc, char* argv[]) {
    // Runs without a display unless the caller picked a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        return runBench(application, argc > 1 ? std::atoi(argv[1]) : 5);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-renvio: %s\n", e.what());
        // Exit code 2 marks a failed setup or installation, kept apart from 1 for a missed target.
        return 2;
    }
}
