// The login, the password scrambling and the users register, driven as a person would.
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
const QString kFailure = QStringLiteral("Operador não Cadastrado! Tente novamente. ");

void addUser(TestApp& app, const QString& name, const QString& password, const QString& level) {
    Database db;
    db.open(app.databasePath());
    db.exec("INSERT INTO TB_USUARIO (NOME, SENHA, AUTONOMIA, LOGADO) VALUES (:n, :s, :a, 'N')",
            {{"n", name}, {"s", EnDecryptString(password, PasswordKey)}, {"a", level}});
}

void clickRow(QTableView* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

struct RegisterButtons {
    bool novo, altera, salvar, exclui;
};

RegisterButtons buttonsOf(TF_Usuarios* w) {
    return {w->BTnovo->isEnabled(), w->BTaltera->isEnabled(), w->BTsalvar->isEnabled(),
            w->BTexclui->isEnabled()};
}

bool operator==(const RegisterButtons& a, const RegisterButtons& b) {
    return a.novo == b.novo && a.altera == b.altera && a.salvar == b.salvar && a.exclui == b.exclui;
}
} // namespace

namespace QTest {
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

    void scrambling_data();
    void scrambling();

    void loginWithTheRightPair();
    void wrongNameAndWrongPasswordLookAlike();
    void threeFailuresEndTheProgram();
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

void TestAccess::init() {
    app_ = std::make_unique<TestApp>();
    startProgram(*app_, main_, dm_, false);
    TF_Iniciar::menuStepMs = 0;
}

void TestAccess::cleanup() {
    closeLeftoverModals();
    delete FrmAcesso;
    delete F_Usuarios;
    dm_.reset();
    main_.reset();
    app_.reset();
}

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

void TestAccess::scrambling_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("password") << "SENHA123";
    QTest::newRow("sixteen") << "ABCDEFGHIJKLMNOP";
    QTest::newRow("beyond Latin-1") << "AÇÃO – 東京 – 😀";
    QTest::newRow("the key itself") << QString(QChar(627)) + QChar(628) + QChar(0) + QChar(0xFFFF);
}

void TestAccess::scrambling() {
    QFETCH(QString, text);
    const QString scrambled = EnDecryptString(text, PasswordKey);
    QCOMPARE(scrambled.size(), text.size());
    QCOMPARE(EnDecryptString(scrambled, PasswordKey), text);
    for (qsizetype i = 0; i < text.size(); ++i)
        QCOMPARE(scrambled[i].unicode(), char16_t((628 - text[i].unicode() - 1) & 0xFFFF));
    if (!text.isEmpty())
        QVERIFY(scrambled != text);
}

void TestAccess::loginWithTheRightPair() {
    addUser(*app_, "MARIA", "SEGREDO", "OPERACIONAL");
    TFrmAcesso* login = openLogin();
    QTest::keyClicks(login->EDToperador, "maria");
    QTest::keyClicks(login->EDTsenha, "segredo");
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    QVERIFY2(app_->messages().shown.isEmpty(), qPrintable(app_->messages().texts().join(" | ")));
    QVERIFY(!login->isVisible());
    QCOMPARE(login->result(), int(QDialog::Accepted));
    QCOMPARE(main_->LBusu->text(), QString("MARIA"));
    QCOMPARE(main_->pTipoPermisao, QString("OPERACIONAL"));
    QCOMPARE(main_->LBapermissao->text(), QString("OPERACIONAL"));
    QCOMPARE(main_->STbarra->panelText(2), QString("OPERACIONAL"));
    QVERIFY(!main_->BTusu->isEnabled());
    QVERIFY(main_->pValidaEntradaSistema);
    QCOMPARE(main_->Login, QString("S"));
    QCOMPARE(app_->scalar("SELECT LOGADO FROM TB_USUARIO WHERE NOME = 'MARIA'").toString(),
             QString("S"));
    QVERIFY(!app::terminated());
}

void TestAccess::wrongNameAndWrongPasswordLookAlike() {
    addUser(*app_, "MARIA", "SEGREDO", "ADMINISTRADOR");
    TFrmAcesso* login = openLogin();
    for (const auto& [name, password] :
         {std::pair{"MARIA", "ERRADA"}, std::pair{"JOSE", "SEGREDO"}}) {
        login->EDToperador->setFocus();
        QTest::keyClicks(login->EDToperador, name);
        QTest::keyClicks(login->EDTsenha, password);
        QTest::mouseClick(login->BTentrar, Qt::LeftButton);
        QCOMPARE(app_->messages().shown.last().kind, QString("error"));
        QCOMPARE(app_->messages().shown.last().text, kFailure);
        QCOMPARE(login->EDToperador->text(), QString());
        QCOMPARE(login->EDTsenha->text(), QString());
        QTRY_VERIFY(login->EDToperador->hasFocus());
        QVERIFY(login->isVisible());
    }
    QCOMPARE(login->cont, 2);
    QCOMPARE(main_->Login, QString("N"));
    QCOMPARE(app_->scalar("SELECT LOGADO FROM TB_USUARIO").toString(), QString("N"));
}

void TestAccess::threeFailuresEndTheProgram() {
    TFrmAcesso* login = openLogin();
    for (const char* name : {"ANA", "BIA", "CAU"}) {
        QVERIFY(!app::terminated());
        QTest::keyClicks(login->EDToperador, name);
        QTest::keyClicks(login->EDTsenha, "X");
        QTest::keyClick(login->EDTsenha, Qt::Key_Return);
    }
    QVERIFY(app::terminated());
    QVERIFY(!login->isVisible());
    QCOMPARE(app_->messages().texts(),
             QStringList({kFailure, kFailure, kFailure, "SENHA INVALIDA OPERAÇÃO CANCELADA !",
                          "A aplicação sera encerrada ! "}));
    QCOMPARE(app_->messages().shown[3].kind, QString("error"));
}

void TestAccess::enterKeysAndUpperCase() {
    addUser(*app_, "JOÃO", "ABC", "");
    TFrmAcesso* login = openLogin();
    login->EDToperador->setFocus();
    typeText(login->EDToperador, "joão");
    QCOMPARE(login->EDToperador->text(), QString("JOÃO"));
    QTest::keyClick(login->EDToperador, Qt::Key_Return);
    QTRY_VERIFY(login->EDTsenha->hasFocus());
    QVERIFY(login->isVisible());
    QTest::keyClicks(login->EDTsenha, "abc");
    QCOMPARE(login->EDTsenha->text(), QString("ABC"));
    QTest::keyClick(login->EDTsenha, Qt::Key_Enter);
    QVERIFY(!login->isVisible());
    QCOMPARE(main_->Login, QString("S"));
    // An empty level changes nothing: both menu entries stay enabled, panel 2 keeps "tipo".
    QCOMPARE(main_->STbarra->panelText(2), QString("tipo"));
    QVERIFY(main_->BTusu->isEnabled());
    QVERIFY(main_->BTdadosEmp->isEnabled());
}

void TestAccess::closingIsRefused() {
    TFrmAcesso* login = openLogin();
    QVERIFY(!login->close());
    QVERIFY(login->isVisible());
    QTest::keyClick(login, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(login->EDToperador, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(login->EDToperador, Qt::Key_Escape);
    QVERIFY(login->isVisible());
    QVERIFY(!(login->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!app::terminated());
}

void TestAccess::sairEndsTheProgram() {
    TFrmAcesso* login = openLogin();
    QTest::mouseClick(login->BTsair, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList({"A Aplicação será Finalizada "}));
    QVERIFY(app::terminated());
    QVERIFY(!login->isVisible());
    QCOMPARE(login->BTsair->text(), QString("&Sair   "));
}

void TestAccess::clockAndHint() {
    Clock::setFixed(QDateTime(QDate(2025, 2, 7), QTime(8, 5, 9)));
    TFrmAcesso* login = openLogin();
    QCOMPARE(login->Label3->text(), QString("07/02/2025"));
    QCOMPARE(login->Label4->text(), QString("08:05:09"));
    Clock::setFixed(QDateTime(QDate(2025, 2, 7), QTime(8, 5, 10)));
    QTRY_COMPARE_WITH_TIMEOUT(login->Label4->text(), QString("08:05:10"), 3000);
    QCOMPARE(login->EDToperador->toolTip(),
             QString("entre com seu nome de usuario ou \"PRECIONE  F12 \" e cadastre um"));
    QCOMPARE(login->windowTitle(), QString("Acesso ao Sistema"));
    QCOMPARE(login->EDTsenha->echoMode(), QLineEdit::Password);
}

void TestAccess::f12CreatesAUserWhoLogsInAtOnce() {
    TFrmAcesso* login = openLogin();
    login->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(login));
    bool registered = false;
    whenModal<TF_Usuarios>([&](TF_Usuarios* users) {
        QTest::mouseClick(users->BTnovo, Qt::LeftButton);
        QTest::keyClicks(users->DBEnome, "pedro");
        QTest::keyClicks(users->DBEsenha, "novo1");
        QTest::keyClicks(users->EDTsenhaConf, "novo1");
        QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
        registered = true;
        QTest::mouseClick(users->BTsair, Qt::LeftButton);
    });
    QTest::keyClick(login->EDToperador, Qt::Key_F12);
    QVERIFY(registered);
    QTRY_VERIFY(!F_Usuarios);
    QCOMPARE(app_->messages().texts(), QStringList({"Registro gravado com Sucesso !"}));
    QTest::keyClicks(login->EDToperador, "PEDRO");
    QTest::keyClicks(login->EDTsenha, "NOVO1");
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    QCOMPARE(main_->Login, QString("S"));
}

void TestAccess::buttonTable() {
    addUser(*app_, "ANA", "A", "");
    TF_Usuarios* users = openRegister();
    QCOMPARE(users->windowTitle(), QString("Cadastro de Usuários"));
    QCOMPARE(buttonsOf(users), (RegisterButtons{true, false, false, false}));
    QVERIFY(!users->Tabcadastro->isEnabled());
    QCOMPARE(users->PGC->currentWidget(), users->TabUsu);

    clickRow(users->DBGusuario, 0);
    QCOMPARE(buttonsOf(users), (RegisterButtons{false, true, false, true}));
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    QCOMPARE(buttonsOf(users), (RegisterButtons{false, false, true, false}));
    QVERIFY(users->Tabcadastro->isEnabled());
    QCOMPARE(users->PGC->currentWidget(), users->Tabcadastro);
    QTRY_VERIFY(users->DBEnome->hasFocus());
    QTest::mouseClick(users->BTCancela, Qt::LeftButton);
    QCOMPARE(buttonsOf(users), (RegisterButtons{true, false, false, false}));
    QCOMPARE(users->PGC->currentWidget(), users->TabUsu);
    QVERIFY(!users->Tabcadastro->isEnabled());

    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QCOMPARE(buttonsOf(users), (RegisterButtons{false, false, true, false}));
    QTest::keyClicks(users->DBEnome, "BIA");
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(buttonsOf(users), (RegisterButtons{true, false, false, false}));
    QCOMPARE(users->PGC->currentWidget(), users->TabUsu);
    QVERIFY(!users->Tabcadastro->isEnabled());
    // Salvar with nothing pending does nothing.
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList({"Registro gravado com Sucesso !"}));
}

void TestAccess::newUserIsStoredScrambled() {
    Clock::setFixed(QDateTime(QDate(2025, 6, 30), QTime(10, 0)));
    TF_Usuarios* users = openRegister();
    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QCOMPARE(users->DBEdata->text(), QString("30/06/2025"));
    QTRY_VERIFY(users->DBEnome->hasFocus());
    QTest::keyClicks(users->DBEnome, "maria");
    QTest::keyClick(users->DBEnome, Qt::Key_Return);
    QTRY_VERIFY(users->DBEsetor->hasFocus());
    QTest::keyClicks(users->DBEsetor, "caixa");
    QTest::keyClicks(users->DBEsenha, "abc");
    QTest::keyClicks(users->EDTsenhaConf, "abc");
    typeText(users->DBEobs, "turno da manhã");
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList({"Registro gravado com Sucesso !"}));
    Database db;
    db.open(app_->databasePath());
    QSqlQuery row = db.exec("SELECT NOME, SETOR, SENHA, AUTONOMIA, DATA, OBS FROM TB_USUARIO");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QString("MARIA"));
    QCOMPARE(row.value(1).toString(), QString("CAIXA"));
    QCOMPARE(row.value(2).toString(), EnDecryptString("ABC", PasswordKey));
    QVERIFY(row.value(3).isNull() || row.value(3).toString().isEmpty());
    QCOMPARE(row.value(4).toString(), QString("2025-06-30"));
    QCOMPARE(row.value(5).toString(), QString("TURNO DA MANHÃ"));
}

void TestAccess::confirmationMismatchAndEmptyName() {
    TF_Usuarios* users = openRegister();
    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QTest::keyClicks(users->DBEnome, "ANA");
    QTest::keyClicks(users->DBEsenha, "UM");
    QTest::keyClicks(users->EDTsenhaConf, "DOIS");
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text,
             QString("CONFIRMAÇÃO INCORRETRA! TENTE NOVAMENTE"));
    QCOMPARE(app_->messages().shown.last().kind, QString("error"));
    QCOMPARE(users->EDTsenhaConf->text(), QString());
    QTRY_VERIFY(users->DBEsenha->hasFocus());
    QCOMPARE(DM->TB_usuario->state(), Dataset::State::Insert);

    QTest::keyClick(users->DBEnome, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(users->DBEnome, Qt::Key_Backspace);
    QTest::keyClicks(users->EDTsenhaConf, "UM");
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text,
             QString("Este campo nçao pode ser em Branco .. revise os campos"));
    QTRY_VERIFY(users->DBEnome->hasFocus());
    QCOMPARE(DM->TB_usuario->state(), Dataset::State::Insert);
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_USUARIO").toInt(), 0);
    // A longer confirmation never matches a password cut at sixteen characters.
    QTest::keyClicks(users->DBEnome, "ANA");
    users->DBEsenha->clear();
    QTest::keyClicks(users->DBEsenha, "12345678901234567");
    QCOMPARE(users->DBEsenha->text(), QString("1234567890123456"));
    users->EDTsenhaConf->clear();
    QTest::keyClicks(users->EDTsenhaConf, "12345678901234567");
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text,
             QString("CONFIRMAÇÃO INCORRETRA! TENTE NOVAMENTE"));
}

void TestAccess::changingAUserKeepsThePassword() {
    addUser(*app_, "ANA", "VELHA", "ADMINISTRADOR");
    TF_Usuarios* users = openRegister();
    clickRow(users->DBGusuario, 0);
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    users->DBEsetor->clear();
    QTest::keyClicks(users->DBEsetor, "VENDAS");
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->messages().texts(), QStringList({"Registro gravado com Sucesso !"}));
    QCOMPARE(app_->scalar("SELECT SETOR FROM TB_USUARIO").toString(), QString("VENDAS"));
    QCOMPARE(app_->scalar("SELECT SENHA FROM TB_USUARIO").toString(),
             EnDecryptString("VELHA", PasswordKey));
    // Once more, after the form was left (the confirmation then holds the stored text).
    clickRow(users->DBGusuario, 0);
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    QTest::keyClicks(users->DBEobs, "X");
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->scalar("SELECT SENHA FROM TB_USUARIO").toString(),
             EnDecryptString("VELHA", PasswordKey));
    users->close();

    TFrmAcesso* login = openLogin();
    QTest::keyClicks(login->EDToperador, "ANA");
    QTest::keyClicks(login->EDTsenha, "VELHA");
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    QCOMPARE(main_->Login, QString("S"));
}

void TestAccess::retypedPasswordReplacesTheOld() {
    addUser(*app_, "ANA", "VELHA", "");
    TF_Usuarios* users = openRegister();
    clickRow(users->DBGusuario, 0);
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    users->DBEsenha->clear();
    QTest::keyClicks(users->DBEsenha, "NOVA");
    users->EDTsenhaConf->clear();
    QTest::keyClicks(users->EDTsenhaConf, "NOVA");
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->scalar("SELECT SENHA FROM TB_USUARIO").toString(),
             EnDecryptString("NOVA", PasswordKey));
}

void TestAccess::levelComboAndPasswordLimit() {
    TF_Usuarios* users = openRegister();
    QCOMPARE(users->ComboAuton->currentText(), QString("ADMINISTRADOR"));
    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QTest::keyClicks(users->DBEnome, "OPE");
    users->ComboAuton->setFocus();
    QTest::keyClick(users->ComboAuton, Qt::Key_Down);
    QCOMPARE(users->DBEauton->text(), QString("OPERACIONAL"));
    QTest::keyClick(users->ComboAuton, Qt::Key_Return);
    QTRY_VERIFY(users->DBEobs->hasFocus());
    QCOMPARE(users->DBEsenha->maxLength(), 16);
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->scalar("SELECT AUTONOMIA FROM TB_USUARIO").toString(), QString("OPERACIONAL"));
}

void TestAccess::deleteAsksWithTheName() {
    addUser(*app_, "ANA", "A", "");
    addUser(*app_, "BIA", "B", "");
    TF_Usuarios* users = openRegister();
    clickRow(users->DBGusuario, 1);
    app_->messages().answers << false;
    QTest::mouseClick(users->BTexclui, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text,
             QString(" DESEJA REALMENTE EXCLUIR ESTE USUÁRIO ? \r[ BIA ]"));
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_USUARIO").toInt(), 2);
    app_->messages().answers << true;
    QTest::mouseClick(users->BTexclui, Qt::LeftButton);
    QCOMPARE(app_->messages().shown.last().text, QString("REGISTRO APAGADO COM SUCESSO ! "));
    QCOMPARE(app_->scalar("SELECT group_concat(NOME) FROM TB_USUARIO").toString(), QString("ANA"));
    QCOMPARE(buttonsOf(users), (RegisterButtons{false, true, false, true}));
}

void TestAccess::leavingTheFormKeepsANewRowPending() {
    addUser(*app_, "ANA", "A", "");
    TF_Usuarios* users = openRegister();
    QTest::mouseClick(users->BTnovo, Qt::LeftButton);
    QTest::keyClicks(users->DBEnome, "NOVO");
    users->PGC->setCurrentWidget(users->TabUsu);
    QVERIFY(users->Tabcadastro->isEnabled());
    QCOMPARE(DM->TB_usuario->state(), Dataset::State::Insert);
    // A grid click does not store the pending row behind the user's back.
    clickRow(users->DBGusuario, 0);
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_USUARIO").toInt(), 1);
    users->PGC->setCurrentWidget(users->Tabcadastro);
    QTest::mouseClick(users->BTsalvar, Qt::LeftButton);
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_USUARIO").toInt(), 2);

    // An edit is discarded when the form is left, and the confirmation takes the stored text.
    clickRow(users->DBGusuario, 0);
    QTest::mouseClick(users->BTaltera, Qt::LeftButton);
    QTest::keyClicks(users->DBEsetor, "PERDIDO");
    users->PGC->setCurrentWidget(users->TabUsu);
    QCOMPARE(DM->TB_usuario->state(), Dataset::State::Browse);
    QVERIFY(!users->Tabcadastro->isEnabled());
    QCOMPARE(users->EDTsenhaConf->text(), EnDecryptString("A", PasswordKey));
    QVERIFY(app_->scalar("SELECT SETOR FROM TB_USUARIO WHERE NOME = 'ANA'").isNull());
}

void TestAccess::deletedDefaultUserComesBack() {
    main_->Login = "S";
    main_->FormActivate();
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_USUARIO WHERE NOME = 'ADMIN'").toInt(), 1);
    TF_Usuarios* users = openRegister();
    QVERIFY(DM->TB_usuario->locate("NOME", "ADMIN"));
    clickRow(users->DBGusuario, DM->TB_usuario->recNo());
    app_->messages().answers << true;
    QTest::mouseClick(users->BTexclui, Qt::LeftButton);
    QCOMPARE(app_->messages().texts().value(1), QString("REGISTRO APAGADO COM SUCESSO ! "));
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_USUARIO WHERE NOME = 'ADMIN'").toInt(), 0);
    users->close();
    main_->FormActivate();
    QCOMPARE(app_->scalar("SELECT count(*) FROM TB_USUARIO WHERE NOME = 'ADMIN'").toInt(), 1);
    QCOMPARE(app_->scalar("SELECT SENHA FROM TB_USUARIO WHERE NOME = 'ADMIN'").toString(),
             EnDecryptString(TF_Iniciar::DefaultPassword, PasswordKey));
    // The default user logs in with the word the README gives.
    main_->Login = "N";
    TFrmAcesso* login = openLogin();
    QTest::keyClicks(login->EDToperador, "ADMIN");
    QTest::keyClicks(login->EDTsenha, TF_Iniciar::DefaultPassword);
    QTest::mouseClick(login->BTentrar, Qt::LeftButton);
    QCOMPARE(main_->Login, QString("S"));
}

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
