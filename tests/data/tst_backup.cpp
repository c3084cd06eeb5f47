// The backup copies as the user meets them: the copy at start-up and at the end of the program on
// the computer that holds the database, the status bar's word on it, the menu entry for the
// levels allowed, and the window "Cópias de Segurança" with its copy on request and its restore.
#include "tests/support/TestSupport.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "rendalo/access/Login.h"
#include "rendalo/access/Scramble.h"
#include "rendalo/access/TFrmAcesso.h"
#include "rendalo/data/Backup.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/TF_CopiasSeguranca.h"
#include "rendalo/shell/Startup.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// backup::copies() lists the newest copy first. Prepending turns the order round, so the expected
// lists are written oldest first.
QStringList copyNames() {
    QStringList names;
    for (const backup::Copy& c : backup::copies())
        names.prepend(QFileInfo(c.file).fileName());
    return names;
}

// What one run of the program showed once its main window was up.
struct Run {
    bool shown = false;
    // File names of the copies, captured while the main window is up and before the program's end
    // writes its own copy.
    QStringList copiesWhenShown;
    // Text of status bar panel 4, and the tooltip of the QLabel named "panel4".
    QString panel4;
    QString panel4Tip;
};

// Runs the program as main() does on the given moment, and ends it as soon as the main window is
// shown (before anybody logs in).
Run runProgramAt(const QDateTime& moment) {
    Run run;
    // The fixed moment is the time in the copy's name, BD-year-month-day-hourminute.mdb, and in
    // the status bar. cleanup() unfixes it.
    Clock::setFixed(moment);
    run.shown = runProgramUntilShown([&](TF_Iniciar* window) {
        run.copiesWhenShown = copyNames();
        run.panel4 = window->STbarra->panelText(4);
        run.panel4Tip = window->STbarra->findChild<QLabel*>(QStringLiteral("panel4"))->toolTip();
    });
    return run;
}

void addUser(const TestApp& app, const QString& name, const QString& level) {
    // Writes the user straight into TB_USUARIO, with LOGADO 'N' and the password "SENHA" scrambled
    // with PasswordKey. logIn then types "SENHA" for every user except ADMIN.
    Database db;
    db.open(app.databasePath());
    db.exec(QStringLiteral("INSERT INTO TB_USUARIO (NOME, SENHA, AUTONOMIA, LOGADO) VALUES (:n, "
                           ":s, :a, 'N')"),
            {{QStringLiteral("n"), name},
             {QStringLiteral("s"), EnDecryptString(QStringLiteral("SENHA"), PasswordKey)},
             {QStringLiteral("a"), level}});
}

// Logs in through the login window, as a person types it.
void logIn(TF_Iniciar* main, const QString& name, const QString& password) {
    auto* login = new TFrmAcesso(main);
    login->show();
    QVERIFY(QTest::qWaitForWindowExposed(login));
    QTest::keyClicks(login->EDToperador, name);
    QTest::keyClicks(login->EDTsenha, password);
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    // Login turning to "S" is what shows that the login window accepted the name and password.
    QCOMPARE(main->Login, QStringLiteral("S"));
}

// Starts the program on the computer that holds the database and logs the default user in, the
// main window shown.
void startAsDefaultUser(TestApp& app, std::unique_ptr<TF_Iniciar>& main, std::unique_ptr<TDM>& dm) {
    startProgram(app, main, dm, false);
    ensureDefaultUser(*dm);
    logIn(main.get(), QStringLiteral("ADMIN"), TF_Iniciar::DefaultPassword);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
}

void post(TDM& dm, const QString& periodo, qint64 cents) {
    fixtures::Revenue(1, periodo, 2024).without(Money::fromCents(cents)).post(dm);
}

// Reads every column's text from the given top-level row.
QStringList rowTexts(const QTreeWidget* list, int row) {
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void init() { TF_Iniciar::menuStepMs = 0; }
    void cleanup() {
        // Closes dialogs left open by a test that failed inside a modal handler, so the next test
        // does not start behind them.
        closeLeftoverModals();
        Clock::setFixed({});
    }

    void startAndEndOfTheProgram_data();
    void startAndEndOfTheProgram();
    void failedCopyShowsOnTheStatusBar();
    void menuEntryForAdministratorsAndTheDefaultUser_data();
    void menuEntryForAdministratorsAndTheDefaultUser();
    void copyNowAndRestore();
    void restoreThatDoesNotHappen_data();
    void restoreThatDoesNotHappen();
};

void TestBackup::startAndEndOfTheProgram_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("copies");
    QTest::newRow("servidor") << QStringLiteral("servidor") << true;
    QTest::newRow("estação") << QStringLiteral("estação") << false;
}

// Two starts on one day: the first copies at start-up, the second finds the day's copy and
// makes none at start; each end of the program copies the day's work, the day keeping its
// newest copy. A workstation makes none.
void TestBackup::startAndEndOfTheProgram() {
    QFETCH(QString, mode);
    QFETCH(bool, copies);
    TestApp app;
    app.writeBaseServ(mode);
    QVERIFY(app.writeLogo());

    // Trace: the 08:15 start writes 0815. The end of that run, with the clock still at 08:15,
    // writes 0815 again. The 18:30 start finds a copy for the day and writes none. Its end writes
    // 1830, and the day keeps only that one. The next day's 07:05 start adds 0705 and keeps the
    // day before's copy.
    const Run first = runProgramAt(QDateTime(QDate(2026, 12, 12), QTime(8, 15)));
    QVERIFY(first.shown);
    const Run second = runProgramAt(QDateTime(QDate(2026, 12, 12), QTime(18, 30)));
    QVERIFY(second.shown);
    if (!copies) {
        // On a workstation no BKP_Dados folder is made and panel 4 stays empty.
        QVERIFY(!QFileInfo::exists(app.path(QStringLiteral("BKP_Dados"))));
        QCOMPARE(second.panel4, QString());
        return;
    }
    QCOMPARE(first.copiesWhenShown, QStringList{QStringLiteral("BD-2026-12-12-0815.mdb")});
    QCOMPARE(first.panel4, QStringLiteral("Última cópia: 12/12/2026 08:15"));
    // The first run's end copied again at 08:15; the second start made none.
    QCOMPARE(second.copiesWhenShown, QStringList{QStringLiteral("BD-2026-12-12-0815.mdb")});
    QCOMPARE(copyNames(), QStringList{QStringLiteral("BD-2026-12-12-1830.mdb")});

    const Run nextDay = runProgramAt(QDateTime(QDate(2026, 12, 13), QTime(7, 5)));
    QCOMPARE(nextDay.copiesWhenShown, (QStringList{QStringLiteral("BD-2026-12-12-1830.mdb"),
                                                   QStringLiteral("BD-2026-12-13-0705.mdb")}));
}

void TestBackup::failedCopyShowsOnTheStatusBar() {
    TestApp app;
    app.writeBaseServ(QStringLiteral("servidor"));
    QVERIFY(app.writeLogo());
    // Something stands where the copy is written.
    QVERIFY(QDir().mkpath(app.path(QStringLiteral("BKP_Dados/BD-2026-12-12-0815.mdb.parcial/x"))));
    const Run run = runProgramAt(QDateTime(QDate(2026, 12, 12), QTime(8, 15)));
    QVERIFY(run.shown);
    QCOMPARE(run.copiesWhenShown, QStringList());
    QCOMPARE(run.panel4, QStringLiteral("FALHA NA CÓPIA DE SEGURANÇA DE 12/12/2026 08:15"));
    QVERIFY2(run.panel4Tip.contains(QStringLiteral("BD-2026-12-12-0815.mdb.parcial")),
             qPrintable(run.panel4Tip));
}

void TestBackup::menuEntryForAdministratorsAndTheDefaultUser_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("allowed");
    // The entry is allowed only on the server mode, and only for the default user or
    // ADMINISTRADOR. The default user on a workstation is refused.
    QTest::newRow("default user") << QStringLiteral("ADMIN") << QString()
                                  << QStringLiteral("servidor") << true;
    QTest::newRow("administrator") << QStringLiteral("MARIA") << QStringLiteral("ADMINISTRADOR")
                                   << QStringLiteral("servidor") << true;
    QTest::newRow("operational") << QStringLiteral("JOSE") << QStringLiteral("OPERACIONAL")
                                 << QStringLiteral("servidor") << false;
    QTest::newRow("no level") << QStringLiteral("ANA") << QString() << QStringLiteral("servidor")
                              << false;
    QTest::newRow("default user on a workstation")
        << QStringLiteral("ADMIN") << QString() << QStringLiteral("estação") << false;
}

void TestBackup::menuEntryForAdministratorsAndTheDefaultUser() {
    QFETCH(QString, user);
    QFETCH(QString, level);
    QFETCH(QString, mode);
    QFETCH(bool, allowed);
    TestApp app;
    std::unique_ptr<TF_Iniciar> main;
    std::unique_ptr<TDM> dm;
    startProgram(app, main, dm, false);
    // The mode is rewritten after startProgram, so the data module is reopened to read it. The old
    // one is destroyed first, so two are never open together.
    if (mode != QStringLiteral("servidor")) {
        app.writeBaseServ(mode);
        dm.reset();
        dm = openDataModule();
        QVERIFY(dm->Con.isOpen());
    }
    ensureDefaultUser(*dm);
    if (user != QStringLiteral("ADMIN"))
        addUser(app, user, level);
    // Before anyone logs in, the entry is disabled at every level.
    QVERIFY(!main->BTcopias->isEnabled());
    logIn(main.get(), user,
          user == QStringLiteral("ADMIN") ? TF_Iniciar::DefaultPassword : QStringLiteral("SENHA"));
    QCOMPARE(main->BTcopias->isEnabled(), allowed);

    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QTest::mouseClick(main->BTmenu, Qt::LeftButton);
    // The entry is shown in the menu whether or not it is enabled, so its text is checked on every
    // row.
    QVERIFY(main->BTcopias->isVisible());
    QCOMPARE(main->BTcopias->text(), QStringLiteral("&Cópias de Segurança"));
    bool opened = false;
    // The handler is set up before the click. If the user is not allowed, the click on the
    // disabled entry opens no dialog, and opened stays false.
    if (allowed)
        whenModal<TF_CopiasSeguranca>([&](TF_CopiasSeguranca* w) {
            opened = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
    QTest::mouseClick(main->BTcopias, Qt::LeftButton);
    QCOMPARE(opened, allowed);
    // Once the dialog has closed, the F_CopiasSeguranca pointer must be null again.
    QVERIFY(!F_CopiasSeguranca);
}

// A copy on request, then postings changed, then the copy restored from the list: every posting
// of the copy back, the database as it was kept as a copy of its own, the dashboard following.
void TestBackup::copyNowAndRestore() {
    TestApp app;
    std::unique_ptr<TF_Iniciar> main;
    std::unique_ptr<TDM> dm;
    startAsDefaultUser(app, main, dm);
    if (QTest::currentTestFailed())
        return;
    post(*dm, QStringLiteral("JANEIRO"), 1000);
    post(*dm, QStringLiteral("MARÇO"), 2000);

    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    whenModal<TF_CopiasSeguranca>([&](TF_CopiasSeguranca* w) {
        // With no copies in the list, there is nothing to restore, so the button is off.
        QCOMPARE(w->LVcopias->topLevelItemCount(), 0);
        QVERIFY(!w->BTrestaurar->isEnabled());
        QTest::mouseClick(w->BTcopiar, Qt::LeftButton);
        QCOMPARE(app.messages().texts(),
                 QStringList{QStringLiteral("CÓPIA DE SEGURANÇA GRAVADA COM SUCESSO ! ")});
        QCOMPARE(w->LVcopias->topLevelItemCount(), 1);
        const QStringList row = rowTexts(w->LVcopias, 0);
        QCOMPARE(row.at(0), QStringLiteral("12/12/2026 10:00"));
        QVERIFY2(row.at(1).endsWith(QStringLiteral("KB")), qPrintable(row.at(1)));
        // After posting JANEIRO and MARÇO, the row shows "2" and "MARÇO/2024", and its last column
        // is empty.
        QCOMPARE(row.mid(2),
                 (QStringList{QStringLiteral("2"), QStringLiteral("MARÇO/2024"), QString()}));
        QVERIFY(w->BTrestaurar->isEnabled());
        // The status bar takes the new copy's time while the dialog is still open.
        QCOMPARE(main->STbarra->panelText(4), QStringLiteral("Última cópia: 12/12/2026 10:00"));
        QTest::mouseClick(w->BTsair, Qt::LeftButton);
    });
    QTest::mouseClick(main->BTmenu, Qt::LeftButton);
    QTest::mouseClick(main->BTcopias, Qt::LeftButton);
    QVERIFY(!F_CopiasSeguranca);

    // Changes made after the copy: ABRIL is added and JANEIRO is deleted in SQL. The counter
    // therefore reads 2, for MARÇO and ABRIL.
    post(*dm, QStringLiteral("ABRIL"), 3000);
    app.sql(QStringLiteral("DELETE FROM TB_MEI_RECEITAS WHERE PERIODO = 'JANEIRO'"));
    main->AtualizaContadoresADO();
    QCOMPARE(main->LBcontMensal->text(), QStringLiteral("2"));
    // The recorded messages are cleared, so the restore's messages start at index 0. The queued
    // true answers yes to its question.
    app.messages().shown.clear();
    app.messages().answers.enqueue(true);
    // The restore happens at 11:20, so the database as it was is kept as
    // BD-2026-12-12-1120-antes-restauracao.mdb. The success message's detail must name that file.
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(11, 20)));
    whenModal<TF_CopiasSeguranca>([&](TF_CopiasSeguranca* w) {
        QTRY_VERIFY(w->LVcopias->hasFocus());
        // A mnemonic presses the button visibly first.
        QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(app.messages().shown.size(), 2);
        QCOMPARE(app.messages().shown.at(0).kind, QStringLiteral("question"));
        QVERIFY(app.messages().shown.at(0).text.startsWith(
            QStringLiteral(" DESEJA RESTAURAR A CÓPIA DE 12/12/2026 10:00 ? ")));
        QCOMPARE(app.messages().shown.at(1).text,
                 QStringLiteral("CÓPIA DE 12/12/2026 10:00 RESTAURADA COM SUCESSO ! "));
        QVERIFY(app.messages().shown.at(1).detail.contains(
            QStringLiteral("BD-2026-12-12-1120-antes-restauracao.mdb")));
        // The database as it was, kept: newest first, with what it held.
        QCOMPARE(w->LVcopias->topLevelItemCount(), 2);
        QCOMPARE(rowTexts(w->LVcopias, 0).at(0), QStringLiteral("12/12/2026 11:20"));
        // The kept database held MARÇO and ABRIL, which is why this row shows "2" and "ABRIL/2024"
        // and not the restored copy's MARÇO.
        QCOMPARE(rowTexts(w->LVcopias, 0).mid(2),
                 (QStringList{QStringLiteral("2"), QStringLiteral("ABRIL/2024"),
                              QStringLiteral("antes de uma restauração")}));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(main->BTmenu, Qt::LeftButton);
    QTest::mouseClick(main->BTcopias, Qt::LeftButton);
    QVERIFY(!F_CopiasSeguranca);

    // Only the postings of the 10:00 copy remain, in ID order. ABRIL is gone and JANEIRO is back,
    // and the counter reads 2 again, now for JANEIRO and MARÇO.
    QCOMPARE(app.scalar(QStringLiteral("SELECT group_concat(PERIODO, ',') FROM (SELECT PERIODO "
                                       "FROM TB_MEI_RECEITAS ORDER BY ID)"))
                 .toString(),
             QStringLiteral("JANEIRO,MARÇO"));
    QCOMPARE(main->LBcontMensal->text(), QStringLiteral("2"));
    // The program goes on working on the restored database.
    post(*dm, QStringLiteral("MAIO"), 4000);
    // Two restored postings plus MAIO make 3 rows.
    QCOMPARE(app.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_COMERCIO")).toInt(), 3);
}

void TestBackup::restoreThatDoesNotHappen_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("the user says no") << QStringLiteral("no") << QString() << QString();
    QTest::newRow("damaged copy") << QStringLiteral("damaged") << QStringLiteral("error")
                                  << QStringLiteral("A CÓPIA ESCOLHIDA ESTÁ DANIFICADA E NÃO FOI "
                                                    "RESTAURADA ! ");
    QTest::newRow("database in use") << QStringLiteral("in use") << QStringLiteral("warning")
                                     << QStringLiteral("O BANCO DE DADOS ESTÁ EM USO POR OUTRO "
                                                       "PROGRAMA ! A CÓPIA NÃO FOI RESTAURADA. ");
}

void TestBackup::restoreThatDoesNotHappen() {
    QFETCH(QString, situation);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestApp app;
    std::unique_ptr<TF_Iniciar> main;
    std::unique_ptr<TDM> dm;
    startAsDefaultUser(app, main, dm);
    if (QTest::currentTestFailed())
        return;
    // The copy holds 100 postings and JULHO comes after it. A restore would bring the count back
    // to 100, so the final count of 101 shows that none happened.
    for (int i = 0; i < 100; ++i)
        post(*dm, QStringLiteral("JUNHO"), 100 + i);
    const QString copy = backup::copyNow(dm->Con, QDateTime(QDate(2026, 12, 1), QTime(9, 0))).file;
    post(*dm, QStringLiteral("JULHO"), 5);
    if (situation == QStringLiteral("damaged")) {
        QByteArray bytes = readBytes(copy);
        // Keeping only the first half of the file's bytes damages the copy.
        bytes.truncate(bytes.size() / 2);
        writeFile(copy, bytes);
    }
    std::unique_ptr<ExclusiveLockHolder> writer;
    if (situation == QStringLiteral("in use")) {
        // Holds a lock on the database file while the restore is tried. QTRY waits until the lock
        // is in place before the dialog opens.
        writer = std::make_unique<ExclusiveLockHolder>(app.databasePath(), -1);
        QTRY_VERIFY(writer->ready());
    }
    // The question is answered no only in the "no" situation. In the other two, the restore is
    // accepted and then fails.
    app.messages().answers.enqueue(situation != QStringLiteral("no"));
    whenModal<TF_CopiasSeguranca>([&](TF_CopiasSeguranca* w) {
        QTest::mouseClick(w->BTrestaurar, Qt::LeftButton);
        // The lock is released as soon as the restore attempt returns, so the checks after it run
        // on a free database. The later reset does nothing if the lock has already been released.
        writer.reset();
        QCOMPARE(app.messages().shown.first().kind, QStringLiteral("question"));
        if (message.isEmpty()) {
            QCOMPARE(app.messages().shown.size(), 1);
        } else {
            QCOMPARE(app.messages().shown.size(), 2);
            QCOMPARE(app.messages().shown.at(1).kind, kind);
            QCOMPARE(app.messages().shown.at(1).text, message);
            // Each refusal carries a non-empty detail beside its message.
            QVERIFY(!app.messages().shown.at(1).detail.isEmpty());
        }
        // Nothing kept before a restore that did not happen.
        QCOMPARE(w->LVcopias->topLevelItemCount(), 1);
        QTest::mouseClick(w->BTsair, Qt::LeftButton);
    });
    QTest::mouseClick(main->BTmenu, Qt::LeftButton);
    QTest::mouseClick(main->BTcopias, Qt::LeftButton);
    writer.reset();
    QCOMPARE(app.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 101);
    // After a failed restore, the program keeps its connection open and does not end.
    QVERIFY(dm->Con.isOpen());
    QVERIFY(!app::terminated());
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
