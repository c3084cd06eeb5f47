// The first-start connection setup and the starts that show it, driven through the real windows
// on real database files.

#include "platform/Application.h"
#include "platform/IniFile.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "rendalo/data/TF_Conecta.h"
#include "rendalo/data/TF_Diretorio.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// These texts are compared against what the recording message sink saw, so they must match the
// program's wording character for character.
const QString kConnectionFailed = QStringLiteral("Houve Problemas ao conectar a base de dados!");
const QString kConnectionFailedCaption = QStringLiteral("CONEXÃO FALHOU");
const QString kInvalidPath = QStringLiteral("Caminho inválido ! insira o local do Banco");
const QString kEnding = QStringLiteral("A aplicação sera Finalizada");

// Builds a new IniFile on each call, so it reads what the settings file holds on disk at that
// moment.
QString iniValue(const QString& section, const QString& key) {
    return IniFile(TDM::baseServPath()).readString(section, key);
}

// Picks an item from the combo's list as a person does: open the list, click the item.
void choose(QComboBox* combo, const QString& text) {
    // A failed QVERIFY here returns from this helper only. The caller goes on with its own steps.
    const int row = combo->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    // The mouse is moved onto the item before the click, as a person's pointer would be. The
    // item's rectangle is taken in the list's viewport.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex item = list->model()->index(row, combo->modelColumn(), list->rootIndex());
    QTest::mouseMove(list->viewport(), list->visualRect(item).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    // The code waits until the list and any popup are gone, so that the next key or click reaches
    // the window and not the closing list.
    QTRY_VERIFY(!list->isVisible());
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(combo->currentText(), text);
}

// Replaces the combo's text by typing, without choosing from the list.
void typeIntoCombo(QComboBox* combo, const QString& text) {
    // Select-all followed by Backspace clears the current text. Return then commits the typed text
    // without any item being chosen from the list.
    QLineEdit* edit = combo->lineEdit();
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartAsServer();
    void serverWithoutDatabaseLetsUserChooseAgain();
    void stationLocation();
    void typingIntoComboDoesNotChangePanel();
    void chooseWithKeyboard();
    void otherComboTextDoesNothing_data();
    void otherComboTextDoesNothing();
    void closeButtonEndsProgram_data();
    void closeButtonEndsProgram();
    void escapeAndCloseRequestKeepWindow();
    void stationLocationThatDoesNotOpen_data();
    void stationLocationThatDoesNotOpen();
    void stationDatabaseLackingTable();
    void folderPicker_data();
    void folderPicker();

    void savedMode_data();
    void savedMode();
    void workstationPostsIntoSharedFile();
    void unwritableSettings_data();
    void unwritableSettings();
    void locationControlsFit();
    void folderPickerStartFolder_data();
    void folderPickerStartFolder();

private:
    // Creates the data module. When it shows the setup window, `steps` act on it (or, without
    // steps, it is just recorded); a window still open afterwards is closed so that creation
    // returns even when a check failed.
    void createDataModule(const std::function<void(TF_Conecta*)>& steps = {});

    // A fresh TestApp for each test function.
    std::unique_ptr<TestApp> app_;
    // The setup window reads F_Iniciar->OrigemDesti (checked in firstStartAsServer), so the main
    // window is made before any data module.
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
    // A QPointer becomes null when its timer is deleted, so a later "delete watcher_" on it does
    // nothing.
    QPointer<QTimer> watcher_;
    // True only when the setup window was shown and became active during the last
    // createDataModule.
    bool setupShown_ = false;
};

void TestConnection::init() {
    app_ = std::make_unique<TestApp>();
    main_ = std::make_unique<TF_Iniciar>();
    // Messages recorded by an earlier test would otherwise be counted in this one.
    app_->messages().shown.clear();
    setupShown_ = false;
}

void TestConnection::cleanup() {
    // The timer goes first so it cannot fire during teardown. The data module, main window and app
    // are then released in the reverse order of their creation.
    delete watcher_;
    closeLeftoverModals();
    // The folder picker is reached through the F_Diretorio global. Deleting it here removes a
    // picker that a failed test left open.
    delete F_Diretorio;
    dm_.reset();
    main_.reset();
    app_.reset();
}

void TestConnection::createDataModule(const std::function<void(TF_Conecta*)>& steps) {
    delete watcher_;
    setupShown_ = false;
    // Creating TDM shows the setup window modally and blocks until it closes. A timer made
    // beforehand keeps firing inside that modal loop, every 5 ms, and finds the window there.
    watcher_ = new QTimer(this);
    watcher_->setInterval(5);
    // "steps" is captured by value, so the copy lives as long as the connection does.
    connect(watcher_, &QTimer::timeout, this, [this, steps] {
        auto* setup = qobject_cast<TF_Conecta*>(QApplication::activeModalWidget());
        if (!setup || !setup->isVisible())
            return;
        // The timer is stopped first, so the steps run once even though they themselves spin event
        // loops.
        watcher_->stop();
        // A person acts on the window once it is active. Acting earlier lets the window's own
        // activation arrive while the combo's list is open, where it is ignored: the window then
        // never gets the focus back when the list closes.
        setupShown_ = QTest::qWaitForWindowActive(setup);
        if (!setupShown_)
            qWarning("the setup window was shown but never became active");
        if (steps && setupShown_)
            steps(setup);
        // Rejecting a window that is still open ends the modal loop, so the TDM constructor
        // returns even when the steps failed or left it open.
        if (setup->isVisible())
            setup->done(QDialog::Rejected);
    });
    watcher_->start();
    // As start-up connects, without its wait notice (tests watch the waits themselves).
    dm_ = std::make_unique<TDM>();
    reportConnection(dm_->connection());
    // The timer must not outlive creation: a later modal window would otherwise be taken for the
    // setup window.
    delete watcher_;
}

void TestConnection::firstStartAsServer() {
    // No settings file yet means a first start, which shows the setup window.
    QVERIFY(!QFile::exists(TDM::baseServPath()));
    createDataModule([](TF_Conecta* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("conexão"));
        QCOMPARE(F_Iniciar->OrigemDesti, 1);
        CHILD_OR_RETURN(combo, QComboBox, w, QStringLiteral("Combotipo"));
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("SERVIDOR"));
        QCOMPARE(combo->itemText(1), QStringLiteral("ESTAÇÃO"));
        QCOMPARE(combo->currentText(), QStringLiteral("SERVIDOR"));
        CHILD_OR_RETURN(place, QWidget, w, QStringLiteral("pnLocal"));
        QVERIFY(place->isHidden());
        CHILD_OR_RETURN(example, QLabel, w, QStringLiteral("lbcaminho"));
        QCOMPARE(example->text(), QStringLiteral("Ex: \\\\servidor\\c\\base.mdb"));
        // Nothing is connected or written before the user confirms.
        QVERIFY(!DM->Con.isOpen());
        QVERIFY(!QFile::exists(TDM::baseServPath()));

        CHILD_OR_RETURN(confirm, QPushButton, w, QStringLiteral("btconfirma"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(setupShown_);
    // The message list is joined into the failure text, so a failing run shows which messages
    // appeared.
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QLatin1Char('\n'))));
    QVERIFY(!app::terminated());
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(DM->Con.file(), app_->databasePath());
    QCOMPARE(DM->pConexao, QStringLiteral("servidor"));
    QCOMPARE(DM->vSource, app_->folder());
    // In server mode the stored "banco" value is the program folder, ending with its separator,
    // not the database file.
    QVERIFY(app_->folder().endsWith(QDir::separator()));
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), app_->folder());
    QCOMPARE(iniValue(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("servidor"));
    for (Dataset* table : DM->tables())
        QVERIFY2(table->isActive(), qPrintable(table->objectName()));
    // Each window opens the queries it uses.
    QVERIFY(!DM->QRusuario->isActive());
    QVERIFY(!DM->QRcompras->isActive());
    // The setup window is gone once the data module is created.
    QVERIFY(!F_Conecta);
}

// With the server's database file removed, confirming the default server mode must fail without
// writing settings or ending the program. The user can then pick a station instead.
void TestConnection::serverWithoutDatabaseLetsUserChooseAgain() {
    QVERIFY(QFile::remove(app_->databasePath()));
    QTemporaryDir elsewhere;
    const QString station = elsewhere.filePath(QStringLiteral("dados/BD.mdb"));
    createDatabase(station);

    createDataModule([&](TF_Conecta* w) {
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        QCOMPARE(app_->messages().shown.size(), 1);
        const ShownMessage shown = app_->messages().shown.first();
        QCOMPARE(shown.kind, QStringLiteral("error"));
        // The error names the file it tried to open, and the message has no caption of its own.
        QVERIFY2(shown.text.contains(app_->databasePath()), qPrintable(shown.text));
        QVERIFY(shown.caption.isNull());
        QVERIFY(w->isVisible());
        QVERIFY(!QFile::exists(TDM::baseServPath()));
        QVERIFY(!QFile::exists(app_->databasePath()));
        QVERIFY(!DM->Con.isOpen());
        QVERIFY(!app::terminated());

        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        QVERIFY(w->pnLocal->isVisible());
        typeText(w->edtLocal, QDir::toNativeSeparators(station));
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(setupShown_);
    // Only the earlier server error was shown. The station connection added no message.
    QCOMPARE(app_->messages().shown.size(), 1);
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(DM->Con.file(), QDir::toNativeSeparators(station));
    QCOMPARE(DM->pConexao, QStringLiteral("estação"));
    // In station mode "banco" stores the database file itself, not a folder.
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")),
             QDir::toNativeSeparators(station));
    for (Dataset* table : DM->tables())
        QVERIFY2(table->isActive(), qPrintable(table->objectName()));
}

void TestConnection::stationLocation() {
    // A folder name with accents, so that the location goes through the file's encoding too.
    QTemporaryDir elsewhere;
    const QString station =
        QDir::toNativeSeparators(elsewhere.filePath(QStringLiteral("Escritório/BD.mdb")));
    createDatabase(station);

    createDataModule([&](TF_Conecta* w) {
        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        QVERIFY(w->pnLocal->isVisible());

        // Confirming a station with an empty location gives kInvalidPath and moves the focus to
        // the location field.
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        QCOMPARE(app_->messages().texts(), QStringList{kInvalidPath});
        QVERIFY(w->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w->edtLocal);
        QVERIFY(!QFile::exists(TDM::baseServPath()));

        // Enter in the location does what the button does.
        w->Combotipo->setFocus();
        // The focus is moved away first, yet the key is sent to the location field directly.
        // Return there does what the confirm button does, showing kInvalidPath a second time.
        QTest::keyClick(w->edtLocal, Qt::Key_Return);
        QCOMPARE(app_->messages().texts(), (QStringList{kInvalidPath, kInvalidPath}));
        QVERIFY(w->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w->edtLocal);

        typeText(w->edtLocal, station);
        QTest::keyClick(w->edtLocal, Qt::Key_Return);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(setupShown_);
    QCOMPARE(app_->messages().shown.size(), 2);
    QVERIFY(!app::terminated());
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(DM->Con.file(), station);
    QCOMPARE(DM->vSource, station);
    QCOMPARE(DM->pConexao, QStringLiteral("estação"));
    for (Dataset* table : DM->tables())
        QVERIFY2(table->isActive(), qPrintable(table->objectName()));

    // The file holds the mode and the location in UTF-8 and reads them back unchanged.
    const QString text = TestApp::readFile(TDM::baseServPath());
    QVERIFY2(text.contains(QStringLiteral("Modo=estação")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("banco=") + station), qPrintable(text));
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), station);
    QCOMPARE(iniValue(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("estação"));

    // The next start connects without the window, to the same file.
    dm_.reset();
    app_->messages().shown.clear();
    // Without steps the watcher only records whether the window appeared. Here it must not appear,
    // since the settings file now holds a mode.
    createDataModule();
    QVERIFY(!setupShown_);
    QVERIFY(app_->messages().shown.isEmpty());
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(DM->Con.file(), station);
    QCOMPARE(DM->vSource, station);
    QCOMPARE(DM->pConexao, QStringLiteral("estação"));
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), station);
}

void TestConnection::typingIntoComboDoesNotChangePanel() {
    createDataModule([&](TF_Conecta* w) {
        // Typed text alone does not show the location panel. The panel follows a choice from the
        // list.
        typeIntoCombo(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        QCOMPARE(w->Combotipo->currentText(), QStringLiteral("ESTAÇÃO"));
        QVERIFY(w->pnLocal->isHidden());
        QCOMPARE(w->Combotipo->count(), 2);

        // A station without the location controls tries the empty location and reports the
        // engine's error; nothing is written.
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        QCOMPARE(app_->messages().shown.size(), 1);
        QCOMPARE(app_->messages().shown.first().kind, QStringLiteral("error"));
        QVERIFY(!app_->messages().texts().contains(kInvalidPath));
        QVERIFY(w->isVisible());
        QVERIFY(!QFile::exists(TDM::baseServPath()));
        QVERIFY(!DM->Con.isOpen());

        // Chosen from the list the panel shows; typing the other mode leaves it shown.
        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        QVERIFY(w->pnLocal->isVisible());
        // The panel stays shown after typing the other mode. Confirming then follows the text,
        // SERVIDOR, and connects the server database.
        typeIntoCombo(w->Combotipo, QStringLiteral("SERVIDOR"));
        QVERIFY(w->pnLocal->isVisible());
        QCOMPARE(w->Combotipo->count(), 2);

        // The text decides the mode: the server database connects.
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(setupShown_);
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(DM->pConexao, QStringLiteral("servidor"));
    QCOMPARE(DM->Con.file(), app_->databasePath());
    // The failed station attempt left nothing behind.
    QCOMPARE(DM->vSource, app_->folder());
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), app_->folder());
}

void TestConnection::chooseWithKeyboard() {
    createDataModule([&](TF_Conecta* w) {
        QLineEdit* text = w->Combotipo->lineEdit();
        text->setFocus();
        // Down and Up in the combo's line edit step through its two items. Each step shows or
        // hides the panel, as a choice from the list does.
        QTest::keyClick(text, Qt::Key_Down);
        QCOMPARE(w->Combotipo->currentText(), QStringLiteral("ESTAÇÃO"));
        QVERIFY(w->pnLocal->isVisible());
        QTest::keyClick(text, Qt::Key_Up);
        QCOMPARE(w->Combotipo->currentText(), QStringLiteral("SERVIDOR"));
        QVERIFY(w->pnLocal->isHidden());
        // The list opened from the keyboard.
        QTest::keyClick(text, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(w->Combotipo->view()->isVisible());
        QTest::keyClick(w->Combotipo->view(), Qt::Key_Down);
        QTest::keyClick(w->Combotipo->view(), Qt::Key_Return);
        QTRY_VERIFY(!w->Combotipo->view()->isVisible());
        QCOMPARE(w->Combotipo->currentText(), QStringLiteral("ESTAÇÃO"));
        QVERIFY(w->pnLocal->isVisible());
    });
    QVERIFY(setupShown_);
}

void TestConnection::otherComboTextDoesNothing_data() {
    QTest::addColumn<QString>("text");
    // Only the exact texts SERVIDOR and ESTAÇÃO act. Lower case, an unaccented spelling or another
    // word leaves the window open with no message, no settings and no connection.
    QTest::newRow("lower case") << QStringLiteral("servidor");
    QTest::newRow("without accents") << QStringLiteral("ESTACAO");
    QTest::newRow("other word") << QStringLiteral("NUVEM");
}

void TestConnection::otherComboTextDoesNothing() {
    QFETCH(QString, text);
    bool stayedOpen = false;
    createDataModule([&](TF_Conecta* w) {
        typeIntoCombo(w->Combotipo, text);
        QCOMPARE(w->Combotipo->currentText(), text);
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        stayedOpen = w->isVisible();
    });
    QVERIFY(setupShown_);
    QVERIFY(stayedOpen);
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QLatin1Char('\n'))));
    QVERIFY(!QFile::exists(TDM::baseServPath()));
    QVERIFY(!DM->Con.isOpen());
    QVERIFY(DM->pConexao.isEmpty());
}

void TestConnection::closeButtonEndsProgram_data() {
    QTest::addColumn<bool>("mnemonic");
    QTest::newRow("mouse") << false;
    QTest::newRow("Alt+F") << true;
}

void TestConnection::closeButtonEndsProgram() {
    QFETCH(bool, mnemonic);
    createDataModule([&](TF_Conecta* w) {
        CHILD_OR_RETURN(close, QPushButton, w, QStringLiteral("SpeedButton1"));
        QCOMPARE(close->text(), QStringLiteral("&Fechar"));
        // The mnemonic comes from the "&" in "&Fechar". The check waits, because the button is
        // pressed visibly before the window closes.
        if (mnemonic)
            QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
        else
            QTest::mouseClick(close, Qt::LeftButton);
        // A mnemonic presses the button visibly first.
        QTRY_VERIFY(!w->isVisible());
    });
    QVERIFY(setupShown_);
    // Both ways show kEnding, mark the program as terminated and write no settings.
    QCOMPARE(app_->messages().texts(), QStringList{kEnding});
    QVERIFY(app::terminated());
    QVERIFY(!DM->Con.isOpen());
    QVERIFY(!QFile::exists(TDM::baseServPath()));
}

void TestConnection::escapeAndCloseRequestKeepWindow() {
    createDataModule([&](TF_Conecta* w) {
        // The window has no close button in its frame.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        // Escape on the window and on the location field both leave the window open.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        w->edtLocal->setFocus();
        QTest::keyClick(w->edtLocal, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        // close() returns false because the window refuses the close. processEvents lets anything
        // queued by the refusal run before visibility is checked again.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(w->isVisible());
        QVERIFY(app_->messages().shown.isEmpty());

        // The Fechar button is what finally closes it, with kEnding.
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QVERIFY(setupShown_);
    QCOMPARE(app_->messages().texts(), QStringList{kEnding});
}

void TestConnection::stationLocationThatDoesNotOpen_data() {
    // Locations relative to the program folder, except the share, which is used as typed.
    QTest::addColumn<QString>("location");
    QTest::addColumn<QByteArray>("content");
    // An empty content means nothing is written at the location before the test.
    QTest::newRow("folder") << QStringLiteral("Base") << QByteArray();
    QTest::newRow("missing file") << QStringLiteral("Base/Outro.mdb") << QByteArray();
    QTest::newRow("not a database")
        << QStringLiteral("Base/notas.txt") << QByteArray("Lista de compras\n").repeated(100);
    QTest::newRow("network share")
        << QStringLiteral("\\\\servidor\\c\\Base\\BD.mdb") << QByteArray();
}

void TestConnection::stationLocationThatDoesNotOpen() {
    QFETCH(QString, location);
    QFETCH(QByteArray, content);
    // Relative locations are made absolute under the program folder and turned into native
    // separators. The share location starts with a backslash and is left as typed.
    if (!location.startsWith(QLatin1Char('\\')))
        location = QDir::toNativeSeparators(app_->path(location));
    if (!content.isEmpty()) {
        QFile file(location);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    createDataModule([&](TF_Conecta* w) {
        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        typeText(w->edtLocal, location);
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        QCOMPARE(app_->messages().shown.size(), 1);
        const ShownMessage shown = app_->messages().shown.first();
        QCOMPARE(shown.kind, QStringLiteral("error"));
        QVERIFY(shown.caption.isNull());
        // The error names the location exactly as typed, and the field keeps that text for the
        // user to correct.
        QVERIFY2(shown.text.contains(location), qPrintable(shown.text));
        QVERIFY(w->isVisible());
        QCOMPARE(w->edtLocal->text(), location);
        QVERIFY(!QFile::exists(TDM::baseServPath()));
        QVERIFY(!DM->Con.isOpen());
        QVERIFY(!app::terminated());
    });
    QVERIFY(setupShown_);
    // Nothing was made or changed at the location.
    if (content.isEmpty())
        QVERIFY(!QFileInfo(location).isFile());
    else
        QCOMPARE(TestApp::readFile(location).toUtf8(), content);
}

void TestConnection::stationDatabaseLackingTable() {
    QTemporaryDir elsewhere;
    const QString station = QDir::toNativeSeparators(elsewhere.filePath(QStringLiteral("BD.mdb")));
    createDatabase(station);
    {
        Database db;
        db.open(station);
        // The database opens but lacks one of the tables the data module uses.
        db.exec(QStringLiteral("DROP TABLE TB_MEI_RELATORIO"));
    }
    createDataModule([&](TF_Conecta* w) {
        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        typeText(w->edtLocal, station);
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        // The window closes because the file opens. The failure comes afterwards, when the tables
        // are opened, and it ends the program with its own caption.
        QVERIFY(!w->isVisible());
    });
    QVERIFY(setupShown_);
    QCOMPARE(app_->messages().shown.size(), 1);
    QCOMPARE(app_->messages().shown.first().text, kConnectionFailed);
    QCOMPARE(app_->messages().shown.first().caption, kConnectionFailedCaption);
    QVERIFY(app::terminated());
    // The settings were written before the tables were tried.
    QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), station);
    QCOMPARE(iniValue(QStringLiteral("Conexao"), QStringLiteral("Modo")),
             QStringLiteral("estação"));
}

void TestConnection::folderPicker_data() {
    // The folder is under the program folder, or the root when empty.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirm") << QStringLiteral("Base") << true;
    QTest::newRow("confirm root") << QString() << true;
    QTest::newRow("cancel") << QStringLiteral("Base") << false;
}

void TestConnection::folderPicker() {
    QFETCH(QString, folder);
    QFETCH(bool, confirm);
    // An empty folder means the root; any other folder is taken under the program folder.
    folder = folder.isEmpty() ? QDir::rootPath() : QDir(app_->folder()).filePath(folder);
    const QString native = QDir::toNativeSeparators(folder);
    // A root folder already ends with its separator and gets a second one.
    const QString location = !confirm ? QStringLiteral("typed before")
                                      : native + QDir::separator() + QStringLiteral("BD.mdb");
    QPointer<TF_Diretorio> picker;
    bool pickerShown = false;
    createDataModule([&](TF_Conecta* w) {
        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        QTest::keyClicks(w->edtLocal, QStringLiteral("typed before"));
        // The handler is registered before BTseldir is clicked, because the click opens the picker
        // modally and only returns once the picker closes.
        whenModal<TF_Diretorio>([&](TF_Diretorio* d) {
            pickerShown = true;
            picker = d;
            QCOMPARE(d->windowTitle(), QStringLiteral("Diretorio"));
            QCOMPARE(F_Diretorio, d);
            CHILD_OR_RETURN(list, QTreeView, d, QStringLiteral("DirectoryListBox1"));
            auto* model = qobject_cast<QFileSystemModel*>(list->model());
            QVERIFY(model);
            // The folder is located in the picker's file system model, brought into view and made
            // current. The LBdir label must then show it in native form.
            const QModelIndex index = model->index(folder);
            QVERIFY(index.isValid());
            list->scrollTo(index);
            list->setCurrentIndex(index);
            CHILD_OR_RETURN(label, QLabel, d, QStringLiteral("LBdir"));
            QCOMPARE(label->text(), QDir::toNativeSeparators(folder));
            CHILD_OR_RETURN(button, QPushButton, d,
                            confirm ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2"));
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QTest::mouseClick(w->BTseldir, Qt::LeftButton);
        QVERIFY(pickerShown);
        // Closing the picker frees it.
        QTRY_VERIFY(!picker);
        QVERIFY(!F_Diretorio);
        QCOMPARE(w->edtLocal->text(), location);
        QVERIFY(w->isVisible());
        QVERIFY(w->pnLocal->isVisible());
        QVERIFY(app_->messages().shown.isEmpty());
    });
    QVERIFY(setupShown_);
}

void TestConnection::savedMode_data() {
    QTest::addColumn<QString>("modo");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<bool>("setupShown");
    QTest::newRow("servidor") << QStringLiteral("servidor") << true << false;
    QTest::newRow("estação") << QStringLiteral("estação") << true << false;
    // A mode counts only when spelled exactly "servidor" or "estação". Other spellings do not
    // connect, yet they show no setup window and no message.
    QTest::newRow("Servidor") << QStringLiteral("Servidor") << false << false;
    QTest::newRow("estacao") << QStringLiteral("estacao") << false << false;
    QTest::newRow("ESTAÇÃO") << QStringLiteral("ESTAÇÃO") << false << false;
    // With no mode stored, the setup window is shown. Without steps the watcher rejects it, and
    // that ends creation without a connection, without termination and without a message.
    QTest::newRow("no mode") << QString() << false << true;
}

void TestConnection::savedMode() {
    QFETCH(QString, modo);
    QFETCH(bool, connects);
    QFETCH(bool, setupShown);
    // The stored location: a shared file in another folder. A server never uses it; a
    // workstation connects to it.
    QTemporaryDir shared;
    const QString location = QDir::toNativeSeparators(shared.filePath(QStringLiteral("BD.mdb")));
    createDatabase(location);
    {
        IniFile ini(TDM::baseServPath());
        ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), location);
        // The "no mode" row writes only the location, so the settings file lacks the Conexao
        // section's Modo key.
        if (!modo.isNull())
            ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), modo);
    }
    createDataModule();
    QCOMPARE(setupShown_, setupShown);
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QLatin1Char('\n'))));
    QVERIFY(!app::terminated());
    QCOMPARE(DM->Con.isOpen(), connects);
    QCOMPARE(DM->pConexao, modo);
    // A server ignores the stored location, opens the program folder's database and writes that
    // folder back as "banco". A station opens the stored location and keeps it.
    if (connects) {
        const bool station = modo == QStringLiteral("estação");
        const QString file = station ? location : app_->databasePath();
        const QString source = station ? location : app_->folder();
        QCOMPARE(DM->Con.file(), file);
        QCOMPARE(DM->vSource, source);
        QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), source);
        for (Dataset* table : DM->tables())
            QVERIFY2(table->isActive(), qPrintable(table->objectName()));
    } else {
        QCOMPARE(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")), location);
        // The first use of a table reports the engine's error.
        QVERIFY_THROWS_EXCEPTION(DbError, DM->TB_Instituicao->open());
    }
    QCOMPARE(iniValue(QStringLiteral("Conexao"), QStringLiteral("Modo")), modo);
}

void TestConnection::workstationPostsIntoSharedFile() {
    // The server's file in a folder of its own; the workstation's folder has a database of its
    // own too, which must stay untouched.
    QTemporaryDir server;
    const QString shared = QDir::toNativeSeparators(server.filePath(QStringLiteral("Base/BD.mdb")));
    createDatabase(shared);
    QVERIFY(QFile::exists(app_->databasePath()));
    QVERIFY(app_->writeLogo());

    // Activity 3 postings land in TB_MEI_SERVICO, which the counts below check. Start n posts
    // 100·n currency units on day n of March 2024.
    const auto post = [](int start) {
        return fixtures::Revenue(3, QStringLiteral("MARÇO"), 2024)
            .without(Money::fromCents(10000 * start))
            .day(QDate(2024, 3, start))
            .post(*DM);
    };

    for (int start = 1; start <= 3; ++start) {
        const QByteArray where = "start " + QByteArray::number(start);
        // The data module and main window are rebuilt on every start, as a restart of the program
        // would do. From the second start on the steps never run, because the window is not shown.
        dm_.reset();
        main_.reset();
        main_ = std::make_unique<TF_Iniciar>();
        createDataModule([&](TF_Conecta* w) {
            choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
            typeText(w->edtLocal, shared);
            QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        });
        // Only the first start asks.
        QVERIFY2(setupShown_ == (start == 1), where);
        QVERIFY2(app_->messages().shown.isEmpty(),
                 qPrintable(app_->messages().texts().join(QLatin1Char('\n'))));
        QVERIFY2(!app::terminated(), where);
        QVERIFY2(DM->Con.file() == shared, qPrintable(DM->Con.file()));
        QVERIFY2(iniValue(QStringLiteral("acesso"), QStringLiteral("banco")) == shared, where);
        QVERIFY2(iniValue(QStringLiteral("Conexao"), QStringLiteral("Modo")) ==
                     QStringLiteral("estação"),
                 where);
        // Each start's posting number equals the start's count, so numbering continues across
        // starts in the shared file.
        QVERIFY2(post(start) == start, where);
    }
    dm_.reset();

    Database server_db;
    server_db.open(shared);
    QCOMPARE(server_db.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 3);
    QCOMPARE(server_db.scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_SERVICO")).toInt(), 3);
    QCOMPARE(server_db
                 .scalar(QStringLiteral("SELECT group_concat(ID_TRANS) FROM "
                                        "(SELECT ID_TRANS FROM TB_MEI_RECEITAS ORDER BY 1)"))
                 .toString(),
             QStringLiteral("1,2,3"));
    // The workstation's own database, in the program folder, stays empty.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_RECEITAS")).toInt(), 0);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_MEI_SERVICO")).toInt(), 0);
}

void TestConnection::unwritableSettings_data() {
    QTest::addColumn<bool>("firstStart");
    QTest::newRow("later start") << false;
    QTest::newRow("first start") << true;
}

void TestConnection::unwritableSettings() {
    QFETCH(bool, firstStart);
    // For a later start, a settings file in server mode exists beforehand. For a first start there
    // is none.
    if (!firstStart)
        app_->writeBaseServ(QStringLiteral("servidor"));
    // The program folder takes no new files and no changes; the database folder is fine.
    OrdinaryUserFiles files;
    files.refuse(app_->folder());
    if (!firstStart)
        files.refuse(TDM::baseServPath());
    files.allow(app_->path(QStringLiteral("Base")));
    files.allow(app_->databasePath());
    files.begin();
    // File permissions cannot refuse a write to root, so the test is skipped when ordinary-user
    // access could not be set up.
    if (!files.ready())
        QSKIP("running as root without the right to act as an ordinary user: file permissions "
              "cannot refuse a write here");
    const QString settingsBefore = TestApp::readFile(TDM::baseServPath());

    createDataModule([](TF_Conecta* w) {
        QTest::mouseClick(w->btconfirma, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(setupShown_, firstStart);

    // One warning that names the file and the cause; the work goes on.
    QCOMPARE(app_->messages().shown.size(), 1);
    const ShownMessage shown = app_->messages().shown.first();
    QCOMPARE(shown.kind, QStringLiteral("warning"));
    QVERIFY2(shown.text.contains(QStringLiteral("BaseServ.ini")), qPrintable(shown.text));
    QVERIFY2(shown.detail.contains(TDM::baseServPath()), qPrintable(shown.detail));
    QVERIFY(!app::terminated());
    QVERIFY(DM->Con.isOpen());
    QCOMPARE(DM->pConexao, QStringLiteral("servidor"));
    for (Dataset* table : DM->tables())
        QVERIFY2(table->isActive(), qPrintable(table->objectName()));
    // The settings file on disk is as it was before: the refused write changed nothing.
    QCOMPARE(TestApp::readFile(TDM::baseServPath()), settingsBefore);
}

void TestConnection::locationControlsFit() {
    createDataModule([&](TF_Conecta* w) {
        // The check runs before the panel is shown, at the window's fixed size.
        QCOMPARE(w->size(), QSize(485, 290));
        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        QVERIFY(w->pnLocal->isVisible());
        const QRect edit = w->edtLocal->geometry();
        const QRect button = w->BTseldir->geometry();
        QCOMPARE(edit.width(), 390);
        // Side by side, each whole inside the panel, the panel whole inside the window.
        QVERIFY2(!edit.intersects(button), qPrintable(QStringLiteral("%1,%2 %3 / %4,%5 %6")
                                                          .arg(edit.x())
                                                          .arg(edit.y())
                                                          .arg(edit.width())
                                                          .arg(button.x())
                                                          .arg(button.y())
                                                          .arg(button.width())));
        QVERIFY(w->pnLocal->contentsRect().contains(edit));
        QVERIFY(w->pnLocal->contentsRect().contains(button));
        QVERIFY(w->rect().contains(w->pnLocal->geometry()));
        // The button shows its caption and still takes clicks.
        QVERIFY(button.width() >=
                w->BTseldir->fontMetrics().horizontalAdvance(w->BTseldir->text()));
        // childAt at each control's centre returns that control, so neither is hidden under the
        // other or under the panel.
        QCOMPARE(w->childAt(w->pnLocal->mapTo(w, button.center())), w->BTseldir);
        QCOMPARE(w->childAt(w->pnLocal->mapTo(w, edit.center())), w->edtLocal);
    });
    QVERIFY(setupShown_);
}

void TestConnection::folderPickerStartFolder_data() {
    // What is typed in the location (relative to the program folder, "/" for absolute) and the
    // folder the picker opens at (relative to the program folder).
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opensAt");
    // An empty opensAt means the program folder itself. A folder that is not there, or text that
    // is not a path, also falls back to it.
    QTest::newRow("nothing typed") << QString() << QString();
    QTest::newRow("file in an existing folder")
        << QStringLiteral("dados/servidor/BD.mdb") << QStringLiteral("dados/servidor");
    QTest::newRow("existing folder") << QStringLiteral("dados") << QStringLiteral("dados");
    QTest::newRow("folder not there") << QStringLiteral("sumiu/BD.mdb") << QString();
    QTest::newRow("not a path") << QStringLiteral("~BD.mdb") << QString();
}

void TestConnection::folderPickerStartFolder() {
    QFETCH(QString, typed);
    QFETCH(QString, opensAt);
    QVERIFY(QDir().mkpath(app_->path(QStringLiteral("dados/servidor"))));
    // Enough folders beside the program's that it cannot be seen without scrolling.
    for (int i = 0; i < 60; ++i)
        QVERIFY(QDir().mkpath(app_->path(QStringLiteral("aa%1").arg(i, 2, 10, QLatin1Char('0')))));
    // Text starting with "~" is typed as it stands, not made into a path under the program folder.
    if (!typed.isEmpty() && !typed.startsWith(QLatin1Char('~')))
        typed = QDir::toNativeSeparators(app_->path(typed));
    const QString expected = QDir::cleanPath(app_->path(opensAt));

    QString startedAt;
    QString label;
    bool shownInList = false;
    createDataModule([&](TF_Conecta* w) {
        choose(w->Combotipo, QStringLiteral("ESTAÇÃO"));
        typeText(w->edtLocal, typed);
        whenModal<TF_Diretorio>([&](TF_Diretorio* d) {
            startedAt = d->currentFolder();
            label = d->LBdir->text();
            QTreeView* list = d->DirectoryListBox1;
            auto* model = qobject_cast<QFileSystemModel*>(list->model());
            QVERIFY(model);
            // Once every folder above it has been read (they are read in the background and
            // push it down), the selected folder is in view.
            const auto pathRead = [&] {
                for (QDir folder(startedAt); folder.cdUp();) {
                    const QStringList onDisk =
                        folder.entryList(QDir::AllDirs | QDir::NoDotAndDotDot);
                    if (model->rowCount(model->index(folder.absolutePath())) < onDisk.size())
                        return false;
                }
                return true;
            };
            QVERIFY(QTest::qWaitFor(pathRead));
            // What is queued then runs too: the model sorts what it read, the list lays it out.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            const auto inView = [&] {
                const QRect item = list->visualRect(list->currentIndex());
                return item.isValid() && list->viewport()->rect().contains(item);
            };
            // The result is stored instead of checked here, so the picker is still cancelled and
            // the window still closes when the folder is not in view.
            shownInList = QTest::qWaitFor(inView);
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(w->BTseldir, Qt::LeftButton);
        QTRY_VERIFY(!F_Diretorio);
    });
    QVERIFY(setupShown_);
    QCOMPARE(startedAt, expected);
    QCOMPARE(label, QDir::toNativeSeparators(expected));
    QVERIFY(shownInList);
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
