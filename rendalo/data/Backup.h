#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Database;
class TDM;

// Backup copies of the database in BKP_Dados under the program folder, made by the computer that
// holds the database: BD-yyyy-MM-dd-HHmm.mdb, a consistent copy taken by the engine (never a
// plain copy of a file in use), checked before it takes its name. The program keeps the newest
// copy of each of the last 7 days with copies and of each of the last 12 months with copies; a
// copy taken before a restore (BD-yyyy-MM-dd-HHmm-antes-restauracao.mdb, with "-2", "-3" ... after
// another one of the same minute) is kept apart from that rule, for the user to go back.
namespace backup {

// A copy in the folder.
struct Copy {
    QString file;    // full path
    QDateTime made;  // from its name, to the minute
    qint64 size = 0; // bytes
    bool beforeRestore = false;
};

// What a copy holds, as the list shows it.
struct Contents {
    bool readable = false;
    qint64 postings = 0;
    // The latest month with postings, "DEZEMBRO/2024"; empty when there are none.
    QString lastMonth;
};

// What making a copy came to.
struct Outcome {
    enum class State { Made, NotDue, Failed };
    State state = State::NotDue;
    QString file;        // the copy made
    QString failure;     // why it failed, for the user
    QStringList deleted; // older copies deleted by the keeping rule
};

// What a restore came to.
struct RestoreOutcome {
    enum class State { Restored, Damaged, InUse, Failed };
    State state = State::Failed;
    QString detail;     // the reason, for the user
    QString safetyCopy; // the copy of the database as it was before the restore
};

// The last copy attempt, as BKP_Dados/copias.ini keeps it.
struct LastAttempt {
    QDateTime when;
    bool failed = false;
    QString reason;
};

// Whether the data module works on the database this computer holds ("servidor"), connected:
// only such a program makes copies.
bool holdsDatabase(const TDM& dm);

// BKP_Dados under the program folder, without a trailing separator.
QString folder();
// "BD-2026-12-12-1830.mdb" (with "-antes-restauracao" before the extension for a safety copy).
QString fileNameFor(const QDateTime& made, bool beforeRestore = false);

// The copies in the folder, newest first; files of other names are not copies.
QList<Copy> copies();
// The copies the keeping rule lets go, among the regular ones given (safety copies stay).
QList<Copy> beyondKeeping(const QList<Copy>& all);

// The first start of a day: a copy unless the day already has one.
Outcome dailyCopy(Database& db, const QDateTime& now);
// A copy now (the program's end, "Fazer cópia agora"). The copy is checked before it takes its
// name; a copy that fails is removed and the failure recorded, and no copy is deleted for the
// rest of that day. Otherwise older copies beyond the keeping rule are deleted.
Outcome copyNow(Database& db, const QDateTime& now);

// Empty when the file is a sound database of this program (the engine's integrity check passes
// and every table and column the program needs is there); otherwise why not.
QString problemsOf(const QString& file);
// Postings and the latest month of a copy, read without changing it.
Contents contentsOf(const QString& file);

// Puts a copy in the place of the data module's database: checks the copy, makes sure no other
// program holds the database, keeps a copy of the database as it is, replaces the file in one
// step (a rename) and reconnects the data module.
RestoreOutcome restore(TDM& dm, const QString& copyFile, const QDateTime& now);

std::optional<LastAttempt> lastAttempt();
// A copy's or an attempt's moment as the program shows it: "12/12/2026 18:30".
QString whenText(const QDateTime& moment);
// The status bar's word on the copies: the last copy's date, or the last attempt's failure.
QString statusText();

} // namespace backup
