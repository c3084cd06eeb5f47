/*
 * Makes, lists, prunes, checks and restores copies of the database in the backup folder. makeCopy
 * has the engine write a snapshot into a ".parcial" file, forces it to disk, verifies it with
 * problemsOf, renames it to its final name and notes the result in copias.ini. dailyCopy and
 * copyNow wrap makeCopy. copyNow then deletes what beyondKeeping selects from a fresh listing,
 * unless today has a recorded failure. restore runs a fixed chain of steps: check the copy, claim
 * sole use, probe the engine's exclusive lock, make a safety copy, stage and recheck the file
 * beside the database, close the data module, rename and reconnect. Every step can refuse, and
 * nothing is replaced until the final rename.
 */
#include "rendalo/data/Backup.h"

#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/Error.h"
#include "platform/FileUse.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "rendalo/data/Schema.h"
#include "rendalo/shell/Helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace backup {

namespace {

// Added by fileNameFor before ".mdb" for a copy kept before a restore; the pattern in copies
// recognises it.
const QString kBeforeRestore = QStringLiteral("-antes-restauracao");
// Days and months whose newest copy is kept.
constexpr int kDays = 7;
// Limits used by beyondKeeping; they count distinct days and months that have copies, not calendar
// days.
constexpr int kMonths = 12;

// The file that recordAttempt writes and that failedOn and lastAttempt read.
QString statePath() {
    return QDir(folder()).filePath(QStringLiteral("copias.ini"));
}

// Replaces target by source in one step (the rename replaces an existing target).
void replaceFile(const QString& source, const QString& target) {
    // renameOver reports failure through a nonzero error_code, which becomes an Error naming both
    // paths.
    if (const std::error_code error = renameOver(source, target))
        throw Error(QStringLiteral("Não foi possível pôr \"%1\" no lugar de \"%2\": %3")
                        .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target),
                             QString::fromLocal8Bit(error.message())));
}

// The file's bytes on the disk before anything relies on them.
void syncFile(const QString& path) {
    // ReadWrite, unlike WriteOnly, does not truncate the file, so the bytes just written survive
    // the open. The file must already exist.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw Error(QStringLiteral("Não foi possível gravar \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
#ifdef Q_OS_UNIX
    // fsync or _commit pushes the file's data to the device. On other systems, flush only empties
    // Qt's own buffer.
    const bool synced = ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    const bool synced = ::_commit(file.handle()) == 0;
#else
    const bool synced = file.flush();
#endif
    if (!synced)
        throw Error(QStringLiteral("Não foi possível gravar \"%1\" no disco.")
                        .arg(QDir::toNativeSeparators(path)));
}

void recordAttempt(const QDateTime& when, const QString& failure, const QString& file) {
    // The day of the last failure stays until another day fails.
    QString failedDay =
        failure.isEmpty()
            ? IniFile(statePath()).readString(QStringLiteral("Falha"), QStringLiteral("Dia"))
            : when.date().toString(Qt::ISODate);
    QString reason = failure;
    // Line breaks would split the Motivo entry across lines of the ini text, so they become
    // spaces.
    reason.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Written whole, in one go: the program's end waits for it.
    const QString text =
        QStringLiteral(
            "[Ultima]\nQuando=%1\nResultado=%2\nMotivo=%3\nArquivo=%4\n[Falha]\nDia=%5\n")
            .arg(when.toString(Qt::ISODate),
                 failure.isEmpty() ? QStringLiteral("ok") : QStringLiteral("falha"), reason,
                 QFileInfo(file).fileName(), failedDay);
    // QSaveFile writes to a temporary file and renames it on commit, so a write interrupted
    // halfway leaves the previous record intact.
    QSaveFile state(statePath());
    // The record is a help, never a reason for a copy to fail.
    if (!state.open(QIODevice::WriteOnly) || state.write(text.toUtf8()) < 0 || !state.commit())
        qWarning("backup: %s: %s", qUtf8Printable(statePath()),
                 qUtf8Printable(state.errorString()));
}

bool failedOn(const QDate& day) {
    // False when copias.ini does not exist or records no failure for that day.
    const IniFile state(statePath());
    return state.exists() && state.readString(QStringLiteral("Falha"), QStringLiteral("Dia")) ==
                                 day.toString(Qt::ISODate);
}

// Runs a statement whose failure changes nothing of what the caller reports.
void guardedExec(Database& db, const QString& sql) {
    // Only DbError is caught and logged; any other exception still reaches the caller.
    try {
        db.exec(sql);
    } catch (const DbError& e) {
        qWarning("backup: %s", qUtf8Printable(errorText(e)));
    }
}

Outcome makeCopy(Database& db, const QDateTime& now, bool beforeRestore) {
    Outcome outcome;
    QString target = QDir(folder()).filePath(fileNameFor(now, beforeRestore));
    // A regular copy takes the place of one made the same minute (the newer holds more). A copy
    // kept before a restore never does: the one already there may be the copy being restored,
    // or the only record of the books before an earlier restore.
    for (int n = 2; beforeRestore && QFileInfo::exists(target); ++n)
        target = QDir(folder()).filePath(fileNameFor(now, true).replace(
            QStringLiteral(".mdb"), QStringLiteral("-%1.mdb").arg(n)));
    // Written under a name no one takes for a copy until it has passed its check.
    const QString partial = target + QStringLiteral(".parcial");
    try {
        // Inside the try, so a missing folder is recorded and reported like any other failure.
        if (!QDir().mkpath(folder()))
            throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".")
                            .arg(QDir::toNativeSeparators(folder())));
        // A leftover from an interrupted attempt is removed first, because VACUUM INTO fails when
        // its target file exists and is not empty.
        QFile::remove(partial);
        // The engine's own copy: one read transaction, so the copy is the database as it
        // stood at one moment, whatever other programs write meanwhile.
        db.exec(QStringLiteral("VACUUM INTO :pArquivo"), {{QStringLiteral("pArquivo"), partial}});
        syncFile(partial);
        const QString problems = problemsOf(partial);
        if (!problems.isEmpty())
            throw Error(QStringLiteral("A cópia não passou na verificação: ") + problems);
        // The final name only ever appears through this rename, after the check has passed.
        replaceFile(partial, target);
    } catch (const std::exception& e) {
        QFile::remove(partial);
        outcome.state = Outcome::State::Failed;
        outcome.failure = errorText(e);
        qWarning("backup: %s", qUtf8Printable(outcome.failure));
        recordAttempt(now, outcome.failure, target);
        return outcome;
    }
    outcome.state = Outcome::State::Made;
    outcome.file = target;
    recordAttempt(now, {}, target);
    return outcome;
}

} // namespace

bool holdsDatabase(const TDM& dm) {
    // Both conditions are required: the "servidor" connection kind and an open connection.
    return dm.pConexao == QStringLiteral("servidor") && dm.Con.isOpen();
}

QString folder() {
    return QDir::cleanPath(app::path(QStringLiteral("BKP_Dados")));
}

QString fileNameFor(const QDateTime& made, bool beforeRestore) {
    return QStringLiteral("BD-") + made.toString(QStringLiteral("yyyy-MM-dd-HHmm")) +
           (beforeRestore ? kBeforeRestore : QString()) + QStringLiteral(".mdb");
}

QList<Copy> copies() {
    // The anchors reject names such as "BD-...mdb.parcial", so partial files never count as
    // copies. Group 2 is present only for safety copies, including numbered ones.
    static const QRegularExpression pattern(
        QStringLiteral("^BD-(\\d{4}-\\d{2}-\\d{2}-\\d{4})(-antes-restauracao(?:-\\d+)?)?\\.mdb$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Copy> found;
    const QFileInfoList files =
        QDir(folder()).entryInfoList({QStringLiteral("BD-*")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        const QRegularExpressionMatch match = pattern.match(info.fileName());
        if (!match.hasMatch())
            continue;
        const QDateTime made =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd-HHmm"));
        // A name that matches the pattern but holds an impossible moment, such as month 13, is
        // skipped.
        if (!made.isValid())
            continue;
        found << Copy{info.absoluteFilePath(), made, info.size(), match.hasCaptured(2)};
    }
    std::stable_sort(found.begin(), found.end(), [](const Copy& a, const Copy& b) {
        // Newest first. Within the same minute the regular copy comes before the safety copies,
        // and the stable sort keeps the folder's name order among those.
        return a.made != b.made ? a.made > b.made : a.beforeRestore < b.beforeRestore;
    });
    return found;
}

// Walks the regular copies from newest to oldest. A copy is kept if it is the first seen of its
// day and that day is among the first 7 distinct days, or if it is the first of its month and that
// month is among the first 12. For example, the older of two copies on the same day is never first
// of its day, and it is let go unless it is also the first of a month still within 12.
QList<Copy> beyondKeeping(const QList<Copy>& all) {
    QList<Copy> regular;
    for (const Copy& c : all)
        if (!c.beforeRestore)
            regular << c;
    std::stable_sort(regular.begin(), regular.end(),
                     [](const Copy& a, const Copy& b) { return a.made > b.made; });
    QSet<QDate> days;
    QSet<int> months;
    QList<Copy> beyond;
    for (const Copy& c : regular) {
        const QDate day = c.made.date();
        // Numbers every month on one scale, so that different years never collide (year*12 + month
        // - 1).
        const int month = day.year() * 12 + day.month() - 1;
        bool kept = false;
        if (!days.contains(day)) {
            days.insert(day);
            kept = days.size() <= kDays;
        }
        if (!months.contains(month)) {
            months.insert(month);
            kept = kept || months.size() <= kMonths;
        }
        if (!kept)
            beyond << c;
    }
    return beyond;
}

Outcome dailyCopy(Database& db, const QDateTime& now) {
    // Safety copies do not count: a restore earlier that day still leaves the daily copy due. A
    // day that already has a copy returns the default NotDue outcome.
    for (const Copy& c : copies())
        if (!c.beforeRestore && c.made.date() == now.date())
            return {};
    return copyNow(db, now);
}

Outcome copyNow(Database& db, const QDateTime& now) {
    Outcome outcome = makeCopy(db, now, false);
    // A day on which a copy failed deletes nothing: the older copies may be all there is.
    if (outcome.state != Outcome::State::Made || failedOn(now.date()))
        return outcome;
    // The fresh listing includes the copy just made. A file that cannot be deleted is only logged
    // and left out of deleted.
    for (const Copy& c : beyondKeeping(copies())) {
        if (QFile::remove(c.file))
            outcome.deleted << c.file;
        else
            qWarning("backup: could not delete %s", qUtf8Printable(c.file));
    }
    return outcome;
}

QString problemsOf(const QString& file) {
    if (!QFileInfo(file).isFile())
        return QStringLiteral("o arquivo \"%1\" não existe").arg(QDir::toNativeSeparators(file));
    try {
        Database db;
        db.openReadOnly(file);
        QStringList findings;
        // The argument caps the report at 20 messages. A sound file yields the single row "ok",
        // and anything else is quoted back to the user.
        QSqlQuery check = db.exec(QStringLiteral("PRAGMA integrity_check(20)"));
        while (check.next())
            findings << check.value(0).toString();
        if (findings != QStringList{QStringLiteral("ok")})
            return QStringLiteral("o banco de dados está danificado (%1)")
                .arg(findings.join(QStringLiteral("; ")));
        // Checked only after the integrity check has passed, so a damaged file is reported as
        // damaged rather than as missing tables.
        if (const QStringList missing = Schema::instance().missingIn(db); !missing.isEmpty())
            return QStringLiteral("não é um banco de dados deste programa (faltam: %1)")
                .arg(missing.join(QStringLiteral(", ")));
    } catch (const std::exception& e) {
        return QStringLiteral("o arquivo não pôde ser lido como banco de dados (%1)")
            .arg(errorText(e));
    }
    return {};
}

Contents contentsOf(const QString& file) {
    Contents contents;
    try {
        Database db;
        db.openReadOnly(file);
        contents.postings =
            db.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toLongLong();
        // Starts below any real key, so the first valid month always wins the comparison.
        int latest = -1;
        QSqlQuery months =
            db.exec(QStringLiteral("SELECT DISTINCT ANO, PERIODO FROM TB_MEI_RECEITAS"));
        while (months.next()) {
            bool ok = false;
            const int year = months.value(0).toString().trimmed().toInt(&ok);
            const int month = NomeMesParaNumero(months.value(1).toString().trimmed());
            // Rows with a year that does not parse, or a month name that converts to 0, are
            // skipped.
            if (!ok || month == 0)
                continue;
            if (const int key = year * 12 + month - 1; key > latest) {
                latest = key;
                contents.lastMonth =
                    nomesDosMeses().at(month - 1) + QLatin1Char('/') + QString::number(year);
            }
        }
        contents.readable = true;
    } catch (const std::exception&) {
        // Any failure resets everything, readable included, so a half-read count is never shown.
        contents = {};
    }
    return contents;
}

RestoreOutcome restore(TDM& dm, const QString& copyFile, const QDateTime& now) {
    RestoreOutcome outcome;
    // Sets the outcome's state and detail and returns a copy of it, so each check below can stop
    // restore with one return.
    const auto refuse = [&outcome](RestoreOutcome::State state, const QString& detail) {
        outcome.state = state;
        outcome.detail = detail;
        return outcome;
    };
    if (const QString problems = problemsOf(copyFile); !problems.isEmpty())
        return refuse(RestoreOutcome::State::Damaged, problems);

    Database& con = dm.Con;
    const QString database = con.file();
    if (database.isEmpty())
        return refuse(RestoreOutcome::State::Failed,
                      QStringLiteral("Não há conexão com o banco de dados."));
    const QString inUse = QStringLiteral(
        "O banco de dados está em uso por outro programa (outra estação ou outra janela do "
        "Rendalo). Feche-o nos outros computadores e tente novamente.");
    // Every program that works on the file announces it; being alone with it keeps newcomers
    // out until the file has been replaced.
    FileUse use(database);
    // use stays in scope until restore returns, through the rename and the reconnect.
    if (!use.becomeSole())
        return refuse(RestoreOutcome::State::InUse, inUse);
    // A program of another kind, or another connection of this one, in the middle of its
    // work: the engine's exclusive lock says so.
    const QString usualTimeout =
        QStringLiteral("PRAGMA busy_timeout = %1").arg(Database::busyTimeout().count());
    try {
        // With a busy timeout of 1000 ms, the probe waits about a second. Taking and at once
        // releasing an exclusive transaction tests for other work without changing anything.
        con.exec(QStringLiteral("PRAGMA busy_timeout = 1000"));
        con.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        con.exec(QStringLiteral("ROLLBACK"));
        con.exec(usualTimeout);
    } catch (const DbError& e) {
        // The usual timeout is restored on this path as well, and a failure to restore it is only
        // logged. A Busy error means another user (InUse); any other error is reported as it is.
        guardedExec(con, usualTimeout);
        const bool busy = e.code() == DbError::Busy;
        return refuse(busy ? RestoreOutcome::State::InUse : RestoreOutcome::State::Failed,
                      busy ? inUse : errorText(e));
    }

    // The safety copy is made through the same checked path as a regular one and never replaces an
    // existing file. If it cannot be made, the restore stops before anything has changed.
    const Outcome safety = makeCopy(con, now, true);
    if (safety.state != Outcome::State::Made)
        return refuse(RestoreOutcome::State::Failed,
                      QStringLiteral("Não foi possível guardar uma cópia do banco de dados atual; "
                                     "nada foi restaurado. ") +
                          safety.failure);
    outcome.safetyCopy = safety.file;

    // The copy goes beside the database first, so that the replacement is one rename on one
    // disk, and it is checked again there: what replaces the database is what was checked.
    const QString incoming = database + QStringLiteral(".restaurando");
    QFile::remove(incoming);
    try {
        if (!QFile::copy(copyFile, incoming))
            throw Error(
                QStringLiteral("Não foi possível copiar \"%1\" para \"%2\".")
                    .arg(QDir::toNativeSeparators(copyFile), QDir::toNativeSeparators(incoming)));
        // The staged file takes the database's permissions, which the rename then carries into
        // place.
        QFile(incoming).setPermissions(QFile(database).permissions());
        syncFile(incoming);
    } catch (const std::exception& e) {
        QFile::remove(incoming);
        return refuse(RestoreOutcome::State::Failed, errorText(e));
    }
    if (const QString problems = problemsOf(incoming); !problems.isEmpty()) {
        QFile::remove(incoming);
        return refuse(RestoreOutcome::State::Damaged, problems);
    }

    // Every table and the connection are closed before the rename, so nothing is left open on the
    // file being replaced.
    for (Dataset* t : dm.tables())
        t->close();
    con.close();
    QString replaced;
    try {
        replaceFile(incoming, database);
    } catch (const std::exception& e) {
        QFile::remove(incoming);
        // A failed rename is not returned at once: the data module is reconnected first, here to
        // the unchanged database.
        replaced = errorText(e);
    }
    const ConnectionOutcome connected = dm.conectaSEVIDOR();
    if (!replaced.isEmpty())
        return refuse(RestoreOutcome::State::Failed, replaced);
    // If reconnecting fails after a successful rename, the message points the user to the safety
    // copy of the previous database.
    if (!connected.connected())
        return refuse(RestoreOutcome::State::Failed,
                      connected.cause +
                          QStringLiteral("\nO banco de dados anterior está em \"%1\".")
                              .arg(QDir::toNativeSeparators(safety.file)));
    outcome.state = RestoreOutcome::State::Restored;
    return outcome;
}

std::optional<LastAttempt> lastAttempt() {
    const IniFile state(statePath());
    if (!state.exists())
        return std::nullopt;
    LastAttempt attempt;
    attempt.when = QDateTime::fromString(
        state.readString(QStringLiteral("Ultima"), QStringLiteral("Quando")), Qt::ISODate);
    // An unparseable Quando counts as no record at all.
    if (!attempt.when.isValid())
        return std::nullopt;
    attempt.failed = state.readString(QStringLiteral("Ultima"), QStringLiteral("Resultado")) ==
                     QStringLiteral("falha");
    attempt.reason = state.readString(QStringLiteral("Ultima"), QStringLiteral("Motivo"));
    return attempt;
}

QString whenText(const QDateTime& moment) {
    return br::date(moment.date()) + QLatin1Char(' ') + moment.toString(QStringLiteral("HH:mm"));
}

QString statusText() {
    // A failed last attempt takes precedence over any copy. With no failure and no copies, the
    // text is empty.
    if (const auto attempt = lastAttempt(); attempt && attempt->failed)
        return QStringLiteral("FALHA NA CÓPIA DE SEGURANÇA DE ") + whenText(attempt->when);
    const QList<Copy> all = copies();
    if (all.isEmpty())
        return {};
    // all.first() is the newest copy, given the order that copies() returns; that can be a safety
    // copy.
    return QStringLiteral("Última cópia: ") + whenText(all.first().made);
}

} // namespace backup
