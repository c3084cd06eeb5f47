// The login and the users register, driven as a person would.
#include "platform/Application.h"
#include "platform/Clock.h"
#include "rendalo/access/Scramble.h"
#include "rendalo/access/TF_Usuarios.h"
#include "rendalo/access/TFrmAcesso.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTableView>

namespace {
// The exact text, trailing space included, that both a wrong name and a wrong password must
// produce, so the two cases cannot be told apart.
const QString kFailure = QStringLiteral("Operador não Cadastrado! Tente novamente. ");

// Writes straight to the test database through its own connection. The password is stored through
// EnDecryptString with PasswordKey, which is the same form the register tests compare stored
// passwords against. LOGADO starts as 'N'.
void addUser(TestApp& app, const QString& name, const QString& password, const QString& level) {
    Database db;
    db.open(app.databasePath());
    db.exec(QStringLiteral(
                "INSERT INTO TB_USUARIO (NOME, SENHA, AUTONOMIA, LOGADO) VALUES (:n, :s, :a, 'N')"),
            {{QStringLiteral("n"), name},
             {QStringLiteral("s"), EnDecryptString(password, PasswordKey)},
             {QStringLiteral("a"), level}});
}

// Clicks the centre of the row's column 1 cell on the viewport, so selection goes through the same
// mouse path a person would use.
void clickRow(QTableView* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// A snapshot of the enabled state of the register's four buttons, compared as a whole so that a
// failure shows all four at once.
struct RegisterButtons {
    bool novo, altera, salvar, exclui;
};

RegisterButtons buttonsOf(TF_Usuarios* w) {
    return {w->BTnovo->isEnabled(), w->BTaltera->isEnabled(), w->BTsalvar->isEnabled(),
            w->BTexclui->isEnabled()};
}

// Required by QCOMPARE on RegisterButtons; the QTest::toString specialisation below supplies the
// text printed when the comparison fails.
bool operator==(const RegisterButtons& a, const RegisterButtons& b) {
    return a.novo == b.novo && a.altera == b.altera && a.salvar == b.salvar && a.exclui == b.exclui;
}
} // namespace

namespace QTest {
// QTest frees the returned string with delete[], which is why it is copied with qstrdup rather
// than returned from a temporary.
template <> char* toString(const RegisterButtons& b) {
    return qstrdup(QStringLiteral("Novo %1 Alterar %2 Salvar %3 Excluir %4")
                       .arg(b.novo)
                       .arg(b.altera)
                       .arg(b.salvar)
                       .arg(b.exclui)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestAccess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loginWithTheRightPair();
    void wrongNameAndWrongPasswordLookAlike();
    void threeFailuresEndTheProgram();
    void loginNotRecordedHandsNothingOver();
    void enterKeysAndUpperCase();
    void closingIsRefused();
    void sairEndsTheProgram();
    void clockAndHint();
    void f12CreatesAUserWhoLogsInAtOnce();

    void buttonTable();
    void newUserIsStoredScrambled();
    void confirmationMismatchAndEmptyName();
    void changingAUserKeepsThePassword();
    void retypedPasswordReplacesTheOld();
    void levelComboAndPasswordLimit();
    void deleteAsksWithTheName();
    void leavingTheFormKeepsANewRowPending();
    void deletedDefaultUserComesBack();

private:
    TFrmAcesso* openLogin();
    TF_Usuarios* openRegister();
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<TF_Iniciar> main_;
    std::unique_ptr<TDM> dm_;
};

// Each test gets a fresh TestApp and program. menuStepMs is static, so it is reset after every
// start.
void TestAccess::init() {
    app_ = std::make_unique<TestApp>();
    startProgram(*app_, main_, dm_, false);
    TF_Iniciar::menuStepMs = 0;
}

// Leftover modal dialogs are closed first, so a test that failed while a dialog was open does not
// block the next one. The global form pointers are deleted before the data module, the main window
// and the app are released.
void TestAccess::cleanup() {
    closeLeftoverModals();
    delete FrmAcesso;
    delete F_Usuarios;
    dm_.reset();
    main_.reset();
    app_.reset();
}

// The window is parented to the main window. Waiting for it to be exposed lets mouse clicks reach
// its widgets; a timeout only warns, and the test's own checks then fail.
TFrmAcesso* TestAccess::openLogin() {
    auto* login = new TFrmAcesso(main_.get());
    login->show();
    if (!QTest::qWaitForWindowExposed(login))
        qWarning("login window not exposed");
    return login;
}

TF_Usuarios* TestAccess::openRegister() {
    auto* users = new TF_Usuarios(main_.get());
    users->show();
    if (!QTest::qWaitForWindowExposed(users))
        qWarning("users register not exposed");
    return users;
}

// Typed in lower case against a user stored in upper case: the login must still succeed, since the
// edits turn text into upper case (see enterKeysAndUpperCase).
void TestAccess::loginWithTheRightPair() {
    addUser(*app_, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"),
            QStringLiteral("OPERACIONAL"));
    TFrmAcesso* login = openLogin();
    QTest::keyClicks(login->EDToperador, QStringLiteral("maria"));
    QTest::keyClicks(login->EDTsenha, QStringLiteral("segredo"));
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    // Lists the texts of any messages shown, so an unexpected dialog explains the failure.
    QVERIFY2(app_->messages().shown.isEmpty(),
             qPrintable(app_->messages().texts().join(QStringLiteral(" | "))));
    QVERIFY(!login->isVisible());
    QCOMPARE(login->result(), int(QDialog::Accepted));
    QCOMPARE(main_->LBusu->text(), QStringLiteral("MARIA"));
    QCOMPARE(main_->pTipoPermisao, QStringLiteral("OPERACIONAL"));
    QCOMPARE(main_->LBapermissao->text(), QStringLiteral("OPERACIONAL"));
    QCOMPARE(main_->STbarra->panelText(2), QStringLiteral("OPERACIONAL"));
    // An OPERACIONAL login must disable the users button on the main window.
    QVERIFY(!main_->BTusu->isEnabled());
    QVERIFY(main_->pValidaEntradaSistema);
    QCOMPARE(main_->Login, QStringLiteral("S"));
    // The login is also recorded in the table, with LOGADO set to 'S'.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT LOGADO FROM TB_USUARIO WHERE NOME = 'MARIA'"))
                 .toString(),
             QStringLiteral("S"));
    QVERIFY(!app::terminated());
}

void TestAccess::wrongNameAndWrongPasswordLookAlike() {
    addUser(*app_, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"),
            QStringLiteral("ADMINISTRADOR"));
    TFrmAcesso* login = openLogin();
    for (const auto& [name, password] :
         {std::pair{QStringLiteral("MARIA"), QStringLiteral("ERRADA")},
          std::pair{QStringLiteral("JOSE"), QStringLiteral("SEGREDO")}}) {
        // Focus is set explicitly at the start of each round, so both pairs begin from the same
        // state before typing.
        login->EDToperador->setFocus();
        QTest::keyClicks(login->EDToperador, name);
        QTest::keyClicks(login->EDTsenha, password);
        QTest::mouseClick(login->BTentrar, Qt::LeftButton);
        // Both rounds must show the same error kind and the same text, so a wrong name cannot be
        // told from a wrong password.
        QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("error"));
        QCOMPARE(app_->messages().shown.last().text, kFailure);
        QCOMPARE(login->EDToperador->text(), QString());
        QCOMPARE(login->EDTsenha->text(), QString());
        // After a failure both fields are cleared and focus returns to the name field, possibly
        // after a queued event, hence QTRY.
        QTRY_VERIFY(login->EDToperador->hasFocus());
        QVERIFY(login->isVisible());
    }
    // cont counts failed attempts: two wrong pairs give 2, and nothing is logged in.
    QCOMPARE(login->cont, 2);
    QCOMPARE(main_->Login, QStringLiteral("N"));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT LOGADO FROM TB_USUARIO")).toString(),
             QStringLiteral("N"));
}

void TestAccess::threeFailuresEndTheProgram() {
    TFrmAcesso* login = openLogin();
    // No users exist, so every name fails. Return in the password field submits the form just as
    // Entrar does.
    for (const QString& name :
         {QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("CAU")}) {
        QVERIFY(!app::terminated());
        QTest::keyClicks(login->EDToperador, name);
        QTest::keyClicks(login->EDTsenha, QStringLiteral("X"));
        QTest::keyClick(login->EDTsenha, Qt::Key_Return);
    }
    // After the third failure the program is terminated and two further messages follow the three
    // failures.
    QVERIFY(app::terminated());
    QVERIFY(!login->isVisible());
    QCOMPARE(app_->messages().texts(),
             QStringList({kFailure, kFailure, kFailure,
                          QStringLiteral("SENHA INVALIDA OPERAÇÃO CANCELADA !"),
                          QStringLiteral("A aplicação sera encerrada ! ")}));
    // Index 3 is the first message after the three failures, and it must be of the error kind.
    QCOMPARE(app_->messages().shown[3].kind, QStringLiteral("error"));
}

void TestAccess::loginNotRecordedHandsNothingOver() {
    addUser(*app_, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"),
            QStringLiteral("OPERACIONAL"));
    // The user table can be read but not written: the login cannot be recorded.
    app_->sql(QStringLiteral("CREATE TRIGGER no_login BEFORE UPDATE ON TB_USUARIO BEGIN SELECT "
                             "RAISE(ABORT, 'TB_USUARIO somente leitura'); END"));
    TFrmAcesso* login = openLogin();
    QTest::keyClicks(login->EDToperador, QStringLiteral("MARIA"));
    QTest::keyClicks(login->EDTsenha, QStringLiteral("SEGREDO"));
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);

    // Only the storage error is shown, with the trigger's text, and the usual failure message does
    // not appear.
    QCOMPARE(app_->messages().shown.size(), 1);
    QCOMPARE(app_->messages().shown.first().kind, QStringLiteral("error"));
    QVERIFY2(app_->messages().shown.first().text.contains(QStringLiteral("somente leitura")),
             qPrintable(app_->messages().shown.first().text));
    // The window stays, the attempt is not counted, and the main window got nothing.
    QVERIFY(login->isVisible());
    // The attempt is not counted as a failure and the password stays typed, so a plain retry can
    // reuse it.
    QCOMPARE(login->cont, 0);
    QCOMPARE(login->EDTsenha->text(), QStringLiteral("SEGREDO"));
    // The main window keeps its starting values ("Admin", an empty level and "tipo"), which shows
    // nothing from the failed login was handed over.
    QCOMPARE(main_->LBusu->text(), QStringLiteral("Admin"));
    QCOMPARE(main_->pTipoPermisao, QString());
    QCOMPARE(main_->LBapermissao->text(), QStringLiteral("tipo"));
    QCOMPARE(main_->STbarra->panelText(2), QStringLiteral("tipo"));
    QVERIFY(main_->BTusu->isEnabled());
    QVERIFY(!main_->pValidaEntradaSistema);
    QCOMPARE(main_->Login, QStringLiteral("N"));
    QVERIFY(!app::terminated());

    // Once the table can be written again, the same pair logs in.
    app_->sql(QStringLiteral("DROP TRIGGER no_login"));
    // The retry clicks Entrar without retyping anything, relying on the fields kept above.
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    QCOMPARE(main_->LBusu->text(), QStringLiteral("MARIA"));
    QCOMPARE(main_->Login, QStringLiteral("S"));
    QVERIFY(!login->isVisible());
}

void TestAccess::enterKeysAndUpperCase() {
    // A user with a non-ASCII name and an empty level. typeText is used for the name because it
    // holds "ã".
    addUser(*app_, QStringLiteral("JOÃO"), QStringLiteral("ABC"), QStringLiteral(""));
    TFrmAcesso* login = openLogin();
    login->EDToperador->setFocus();
    typeText(login->EDToperador, QStringLiteral("joão"));
    QCOMPARE(login->EDToperador->text(), QStringLiteral("JOÃO"));
    // Return in the name field only moves focus to the password; the window stays open.
    QTest::keyClick(login->EDToperador, Qt::Key_Return);
    QTRY_VERIFY(login->EDTsenha->hasFocus());
    QVERIFY(login->isVisible());
    QTest::keyClicks(login->EDTsenha, QStringLiteral("abc"));
    QCOMPARE(login->EDTsenha->text(), QStringLiteral("ABC"));
    // The keypad Enter key submits the form just as Return does.
    QTest::keyClick(login->EDTsenha, Qt::Key_Enter);
    QVERIFY(!login->isVisible());
    QCOMPARE(main_->Login, QStringLiteral("S"));
    // An empty level changes nothing: both menu entries stay enabled, panel 2 keeps "tipo".
    QCOMPARE(main_->STbarra->panelText(2), QStringLiteral("tipo"));
    QVERIFY(main_->BTusu->isEnabled());
    QVERIFY(main_->BTdadosEmp->isEnabled());
}

void TestAccess::closingIsRefused() {
    TFrmAcesso* login = openLogin();
    // close() returning false shows the dialog refuses a programmatic close. Alt+F4 on the window
    // and on a field, and Escape, must not close it either.
    QVERIFY(!login->close());
    QVERIFY(login->isVisible());
    QTest::keyClick(login, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(login->EDToperador, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(login->EDToperador, Qt::Key_Escape);
    QVERIFY(login->isVisible());
    // The close button hint is removed, so the title bar offers no close button.
    QVERIFY(!(login->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!app::terminated());
}

void TestAccess::sairEndsTheProgram() {
    TFrmAcesso* login = openLogin();
    // Sair shows one message and ends the program. The caption, with its mnemonic and trailing
    // spaces, is checked exactly.
    QTest::mouseClick(login->BTsair, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral("A Aplicação será Finalizada ")}));
    QVERIFY(app::terminated());
    QVERIFY(!login->isVisible());
    QCOMPARE(login->BTsair->text(), QStringLiteral("&Sair   "));
}

void TestAccess::clockAndHint() {
    // A fixed clock makes the date and time labels predictable, in dd/MM/yyyy and HH:mm:ss form.
    Clock::setFixed(QDateTime(QDate(2025, 2, 7), QTime(8, 5, 9)));
    TFrmAcesso* login = openLogin();
    QCOMPARE(login->Label3->text(), QStringLiteral("07/02/2025"));
    QCOMPARE(login->Label4->text(), QStringLiteral("08:05:09"));
    // Moving the fixed clock one second ahead must show in the time label within 3 seconds, which
    // proves the label refreshes on its own.
    Clock::setFixed(QDateTime(QDate(2025, 2, 7), QTime(8, 5, 10)));
    QTRY_COMPARE_WITH_TIMEOUT(login->Label4->text(), QStringLiteral("08:05:10"), 3000);
    QCOMPARE(login->EDToperador->toolTip(),
             QStringLiteral("entre com seu nome de usuario ou \"PRECIONE  F12 \" e cadastre um"));
    QCOMPARE(login->windowTitle(), QStringLiteral("Acesso ao Sistema"));
    QCOMPARE(login->EDTsenha->echoMode(), QLineEdit::Password);
}

void TestAccess::f12CreatesAUserWhoLogsInAtOnce() {
    TFrmAcesso* login = openLogin();
    // The window is activated first because F12 is sent to the name field of the login window.
    login->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(login));
    bool registered = false;
    // The callback is set up before F12 is pressed, because the test checks registered right after
    // the key click returns. It fills and saves a new user, then leaves the register.
    whenModal<TF_Usuarios>([&](TF_Usuarios* users) {
        QTest::mouseClick(users->BTnovo, Qt::LeftButton);
        QTest::keyClicks(users->DBEnome, QStringLiteral("pedro"));
        QTest::keyClicks(users->DBEsenha, QStringLiteral("novo1"));
        QTest::keyClicks(users->EDTsenhaConf, QStringLiteral("novo1"));
        QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
        registered = true;
        QTest::mouseClick(users->BTsair, Qt::LeftButton);
    });
    QTest::keyClick(login->EDToperador, Qt::Key_F12);
    QVERIFY(registered);
    // F_Usuarios becomes null once the register is gone; QTRY waits for that to happen.
    QTRY_VERIFY(!F_Usuarios);
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral("Registro gravado com Sucesso !")}));
    // The new user was typed in lower case but is stored in upper case, so "PEDRO" with "NOVO1"
    // must log in.
    QTest::keyClicks(login->EDToperador, QStringLiteral("PEDRO"));
    QTest::keyClicks(login->EDTsenha, QStringLiteral("NOVO1"));
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    QCOMPARE(main_->Login, QStringLiteral("S"));
}

void TestAccess::buttonTable() {
    addUser(*app_, QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral(""));
    TF_Usuarios* users = openRegister();
    QCOMPARE(users->windowTitle(), QStringLiteral("Cadastro de Usuários"));
    // With nothing selected only Novo is enabled, and the entry tab is disabled while the list tab
    // is shown.
    QCOMPARE(buttonsOf(users), (RegisterButtons{true, false, false, false}));
    QVERIFY(!users->Tabcadastro->isEnabled());
    QCOMPARE(users->PGC->currentWidget(), users->TabUsu);

    clickRow(users->DBGusuario, 0);
    // A selected row enables Alterar and Excluir only.
    QCOMPARE(buttonsOf(users), (RegisterButtons{false, true, false, true}));
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    // While editing only Salvar is enabled. The entry tab becomes enabled, current, and gives
    // focus to the name field.
    QCOMPARE(buttonsOf(users), (RegisterButtons{false, false, true, false}));
    QVERIFY(users->Tabcadastro->isEnabled());
    QCOMPARE(users->PGC->currentWidget(), users->Tabcadastro);
    QTRY_VERIFY(users->DBEnome->hasFocus());
    // Cancelar returns to the initial state: Novo only, and the list tab current.
    QTest::mouseClick(users->BTCancela, Qt::LeftButton);
    QCOMPARE(buttonsOf(users), (RegisterButtons{true, false, false, false}));
    QCOMPARE(users->PGC->currentWidget(), users->TabUsu);
    QVERIFY(!users->Tabcadastro->isEnabled());

    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QCOMPARE(buttonsOf(users), (RegisterButtons{false, false, true, false}));
    QTest::keyClicks(users->DBEnome, QStringLiteral("BIA"));
    // Saving a new row with only a name returns the buttons and tabs to the initial state.
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(buttonsOf(users), (RegisterButtons{true, false, false, false}));
    QCOMPARE(users->PGC->currentWidget(), users->TabUsu);
    QVERIFY(!users->Tabcadastro->isEnabled());
    // Salvar with nothing pending does nothing.
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    // The second Salvar adds no message, so exactly one success message exists in total.
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral("Registro gravado com Sucesso !")}));
}

void TestAccess::newUserIsStoredScrambled() {
    // A fixed clock makes the date that Novo fills in predictable.
    Clock::setFixed(QDateTime(QDate(2025, 6, 30), QTime(10, 0)));
    TF_Usuarios* users = openRegister();
    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QCOMPARE(users->DBEdata->text(), QStringLiteral("30/06/2025"));
    QTRY_VERIFY(users->DBEnome->hasFocus());
    QTest::keyClicks(users->DBEnome, QStringLiteral("maria"));
    // Return in the name field moves focus to the sector field.
    QTest::keyClick(users->DBEnome, Qt::Key_Return);
    QTRY_VERIFY(users->DBEsetor->hasFocus());
    QTest::keyClicks(users->DBEsetor, QStringLiteral("caixa"));
    QTest::keyClicks(users->DBEsenha, QStringLiteral("abc"));
    QTest::keyClicks(users->EDTsenhaConf, QStringLiteral("abc"));
    // typeText types the observation text because it holds "ã".
    typeText(users->DBEobs, QStringLiteral("turno da manhã"));
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral("Registro gravado com Sucesso !")}));
    Database db;
    db.open(app_->databasePath());
    QSqlQuery row =
        db.exec(QStringLiteral("SELECT NOME, SETOR, SENHA, AUTONOMIA, DATA, OBS FROM TB_USUARIO"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("MARIA"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("CAIXA"));
    QCOMPARE(row.value(2).toString(), EnDecryptString(QStringLiteral("ABC"), PasswordKey));
    QVERIFY(row.value(3).isNull() || row.value(3).toString().isEmpty());
    QCOMPARE(row.value(4).toString(), QStringLiteral("2025-06-30"));
    QCOMPARE(row.value(5).toString(), QStringLiteral("TURNO DA MANHÃ"));
}

void TestAccess::confirmationMismatchAndEmptyName() {
    TF_Usuarios* users = openRegister();
    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QTest::keyClicks(users->DBEnome, QStringLiteral("ANA"));
    QTest::keyClicks(users->DBEsenha, QStringLiteral("UM"));
    QTest::keyClicks(users->EDTsenhaConf, QStringLiteral("DOIS"));
    // A differing confirmation is refused with an error. The confirmation is cleared, focus goes
    // back to the password, and the row stays in Insert.
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text,
             QStringLiteral("CONFIRMAÇÃO INCORRETRA! TENTE NOVAMENTE"));
    QCOMPARE(app_->messages().shown.last().kind, QStringLiteral("error"));
    QCOMPARE(users->EDTsenhaConf->text(), QString());
    QTRY_VERIFY(users->DBEsenha->hasFocus());
    QCOMPARE(DM->TB_usuario->state(), Dataset::State::Insert);

    // Ctrl+A then Backspace empties the name. Typing "UM" makes the confirmation match, so the
    // empty name is the only check that can fail.
    QTest::keyClick(users->DBEnome, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(users->DBEnome, Qt::Key_Backspace);
    QTest::keyClicks(users->EDTsenhaConf, QStringLiteral("UM"));
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text,
             QStringLiteral("Este campo nçao pode ser em Branco .. revise os campos"));
    QTRY_VERIFY(users->DBEnome->hasFocus());
    QCOMPARE(DM->TB_usuario->state(), Dataset::State::Insert);
    // Neither refused save stored a row.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO")).toInt(), 0);
    // A longer confirmation never matches a password cut at sixteen characters.
    QTest::keyClicks(users->DBEnome, QStringLiteral("ANA"));
    users->DBEsenha->clear();
    QTest::keyClicks(users->DBEsenha, QStringLiteral("12345678901234567"));
    // The password field keeps only 16 of the 17 characters typed.
    QCOMPARE(users->DBEsenha->text(), QStringLiteral("1234567890123456"));
    users->EDTsenhaConf->clear();
    QTest::keyClicks(users->EDTsenhaConf, QStringLiteral("12345678901234567"));
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text,
             QStringLiteral("CONFIRMAÇÃO INCORRETRA! TENTE NOVAMENTE"));
}

void TestAccess::changingAUserKeepsThePassword() {
    // An ADMINISTRADOR user whose stored password must survive an edit that does not touch the
    // password field.
    addUser(*app_, QStringLiteral("ANA"), QStringLiteral("VELHA"), QStringLiteral("ADMINISTRADOR"));
    TF_Usuarios* users = openRegister();
    clickRow(users->DBGusuario, 0);
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    users->DBEsetor->clear();
    QTest::keyClicks(users->DBEsetor, QStringLiteral("VENDAS"));
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(),
             QStringList({QStringLiteral("Registro gravado com Sucesso !")}));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT SETOR FROM TB_USUARIO")).toString(),
             QStringLiteral("VENDAS"));
    // Changing only the sector leaves the stored scrambled password as it was.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT SENHA FROM TB_USUARIO")).toString(),
             EnDecryptString(QStringLiteral("VELHA"), PasswordKey));
    // Once more, after the form was left (the confirmation then holds the stored text).
    clickRow(users->DBGusuario, 0);
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    QTest::keyClicks(users->DBEobs, QStringLiteral("X"));
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT SENHA FROM TB_USUARIO")).toString(),
             EnDecryptString(QStringLiteral("VELHA"), PasswordKey));
    // The register is closed before the login opens, so that the login proves the kept password
    // still works.
    users->close();

    TFrmAcesso* login = openLogin();
    QTest::keyClicks(login->EDToperador, QStringLiteral("ANA"));
    QTest::keyClicks(login->EDTsenha, QStringLiteral("VELHA"));
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    QCOMPARE(main_->Login, QStringLiteral("S"));
}

void TestAccess::retypedPasswordReplacesTheOld() {
    addUser(*app_, QStringLiteral("ANA"), QStringLiteral("VELHA"), QStringLiteral(""));
    TF_Usuarios* users = openRegister();
    clickRow(users->DBGusuario, 0);
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    // Both fields are cleared before typing, so the new password replaces the old text instead of
    // being appended to it.
    users->DBEsenha->clear();
    QTest::keyClicks(users->DBEsenha, QStringLiteral("NOVA"));
    users->EDTsenhaConf->clear();
    QTest::keyClicks(users->EDTsenhaConf, QStringLiteral("NOVA"));
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    // The stored value must be the scrambled new password.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT SENHA FROM TB_USUARIO")).toString(),
             EnDecryptString(QStringLiteral("NOVA"), PasswordKey));
}

void TestAccess::levelComboAndPasswordLimit() {
    TF_Usuarios* users = openRegister();
    // The level combo starts on ADMINISTRADOR.
    QCOMPARE(users->ComboAuton->currentText(), QStringLiteral("ADMINISTRADOR"));
    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QTest::keyClicks(users->DBEnome, QStringLiteral("OPE"));
    users->ComboAuton->setFocus();
    // One step down selects OPERACIONAL, and the bound level field takes the same text at once.
    QTest::keyClick(users->ComboAuton, Qt::Key_Down);
    QCOMPARE(users->DBEauton->text(), QStringLiteral("OPERACIONAL"));
    // Return in the combo moves focus to the observation field.
    QTest::keyClick(users->ComboAuton, Qt::Key_Return);
    QTRY_VERIFY(users->DBEobs->hasFocus());
    // The 16-character password limit is checked directly on the field.
    QCOMPARE(users->DBEsenha->maxLength(), 16);
    // Saved with no password typed at all, and the chosen level is what gets stored.
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT AUTONOMIA FROM TB_USUARIO")).toString(),
             QStringLiteral("OPERACIONAL"));
}

void TestAccess::deleteAsksWithTheName() {
    addUser(*app_, QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral(""));
    addUser(*app_, QStringLiteral("BIA"), QStringLiteral("B"), QStringLiteral(""));
    TF_Usuarios* users = openRegister();
    // Row 1 is BIA, the second user added.
    clickRow(users->DBGusuario, 1);
    // Each queued answer replies to one confirmation: "false" refuses the first delete and "true"
    // accepts the second.
    app_->messages().answers << false;
    QTest::mouseClick(users->BTexclui, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text,
             QStringLiteral(" DESEJA REALMENTE EXCLUIR ESTE USUÁRIO ? \r[ BIA ]"));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO")).toInt(), 2);
    app_->messages().answers << true;
    QTest::mouseClick(users->BTexclui, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text, QStringLiteral("REGISTRO APAGADO COM SUCESSO ! "));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT group_concat(NOME) FROM TB_USUARIO")).toString(),
             QStringLiteral("ANA"));
    // After the delete a row is still current (ANA), so Alterar and Excluir stay enabled.
    QCOMPARE(buttonsOf(users), (RegisterButtons{false, true, false, true}));
}

void TestAccess::leavingTheFormKeepsANewRowPending() {
    addUser(*app_, QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral(""));
    TF_Usuarios* users = openRegister();
    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QTest::keyClicks(users->DBEnome, QStringLiteral("NOVO"));
    // Switching to the list tab in the middle of an insert keeps the entry tab enabled and the row
    // in Insert.
    users->PGC->setCurrentWidget(users->TabUsu);
    QVERIFY(users->Tabcadastro->isEnabled());
    QCOMPARE(DM->TB_usuario->state(), Dataset::State::Insert);
    // A grid click does not store the pending row behind the user's back.
    clickRow(users->DBGusuario, 0);
    // Still one stored row after the grid click; the pending row is stored only by the later
    // Salvar.
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO")).toInt(), 1);
    users->PGC->setCurrentWidget(users->Tabcadastro);
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO")).toInt(), 2);

    // An edit is discarded when the form is left, and the confirmation takes the stored text.
    clickRow(users->DBGusuario, 0);
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    QTest::keyClicks(users->DBEsetor, QStringLiteral("PERDIDO"));
    // Leaving the tab during an edit returns the dataset to Browse and disables the entry tab.
    users->PGC->setCurrentWidget(users->TabUsu);
    QCOMPARE(DM->TB_usuario->state(), Dataset::State::Browse);
    QVERIFY(!users->Tabcadastro->isEnabled());
    // The confirmation now holds the stored scrambled text, and the typed sector was never saved.
    QCOMPARE(users->EDTsenhaConf->text(), EnDecryptString(QStringLiteral("A"), PasswordKey));
    QVERIFY(
        app_->scalar(QStringLiteral("SELECT SETOR FROM TB_USUARIO WHERE NOME = 'ANA'")).isNull());
}

void TestAccess::deletedDefaultUserComesBack() {
    // FormActivate with Login "S" must leave exactly one ADMIN row in the table.
    main_->Login = QStringLiteral("S");
    main_->FormActivate();
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO WHERE NOME = 'ADMIN'"))
                 .toInt(),
             1);
    TF_Usuarios* users = openRegister();
    // locate moves the dataset to ADMIN, and its recNo is used as the grid row to click.
    QVERIFY(DM->TB_usuario->locate(QStringLiteral("NOME"), QStringLiteral("ADMIN")));
    clickRow(users->DBGusuario, DM->TB_usuario->recNo());
    app_->messages().answers << true;
    QTest::mouseClick(users->BTexclui, Qt::LeftButton);
    // The message at index 0 is the delete question, so the success text is at index 1.
    QCOMPARE(app_->messages().texts().value(1), QStringLiteral("REGISTRO APAGADO COM SUCESSO ! "));
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO WHERE NOME = 'ADMIN'"))
                 .toInt(),
             0);
    users->close();
    // Running FormActivate again after the delete must recreate ADMIN with the default password,
    // stored scrambled.
    main_->FormActivate();
    QCOMPARE(app_->scalar(QStringLiteral("SELECT count(*) FROM TB_USUARIO WHERE NOME = 'ADMIN'"))
                 .toInt(),
             1);
    QCOMPARE(app_->scalar(QStringLiteral("SELECT SENHA FROM TB_USUARIO WHERE NOME = 'ADMIN'"))
                 .toString(),
             EnDecryptString(TF_Iniciar::DefaultPassword, PasswordKey));
    // The default user logs in with the word the README gives.
    main_->Login = QStringLiteral("N");
    TFrmAcesso* login = openLogin();
    QTest::keyClicks(login->EDToperador, QStringLiteral("ADMIN"));
    QTest::keyClicks(login->EDTsenha, TF_Iniciar::DefaultPassword);
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    QCOMPARE(main_->Login, QStringLiteral("S"));
}

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAccess)
#include "tst_access.moc"
