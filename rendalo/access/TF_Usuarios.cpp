/*
 * Lists TB_usuario in a grid on the first tab and edits one row on the second, with Novo, Alterar,
 * Salvar, Cancelar, Excluir and Sair driving the dataset. setButtons keeps four of the buttons in
 * step. After opening, saving or cancelling, only Novo of those four is on; a grid click turns on
 * Alterar and Excluir; Novo and Alterar leave only Salvar on. Saving compares the password with
 * its confirmation only when one was typed, scrambles it with EnDecryptString and PasswordKey, and
 * posts the row. Leaving the Cadastro tab cancels an edit but keeps an insert, and destroying the
 * window cancels whatever is pending.
 */
#include "rendalo/access/TF_Usuarios.h"

#include "platform/BrFormat.h"
#include "platform/Clock.h"
#include "platform/KeyFilter.h"
#include "platform/Messages.h"
#include "platform/UpperCase.h"
#include "platform/WindowFrame.h"
#include "rendalo/access/Scramble.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/FormParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

TF_Usuarios* F_Usuarios = nullptr;

namespace {
// Paints an olive circle above a rounded bar on a transparent 110×90 pixmap, shown under the
// buttons.
QPixmap columnPicture() {
    QPixmap picture(110, 90);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x80, 0x80, 0x00));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(35, 5, 40, 40));
    p.drawRoundedRect(QRect(15, 50, 80, 38), 18, 18);
    return picture;
}
} // namespace

// The dialog deletes itself on close, so FormDestroy runs through the destructor on each close.
TF_Usuarios::TF_Usuarios(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Usuarios"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(819, 510);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    frame::tooltipBackground(this);

    auto* title = new QLabel(QStringLiteral("Usuários"), this);
    title->setObjectName(QStringLiteral("PNtitulo"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Arial Rounded MT Bold"), 18));
    title->setStyleSheet(QStringLiteral("background: olive; color: white; padding: 6px"));

    BTnovo = columnButton(QStringLiteral("&Novo     "), QStringLiteral("BTnovo"), this);
    BTaltera = columnButton(QStringLiteral("&Alterar   "), QStringLiteral("BTaltera"), this);
    BTsalvar = columnButton(QStringLiteral("&Salvar   "), QStringLiteral("BTsalvar"), this);
    BTCancela = columnButton(QStringLiteral("&Cancelar"), QStringLiteral("BTCancela"), this);
    BTexclui = columnButton(QStringLiteral("&Excluír    "), QStringLiteral("BTexclui"), this);
    BTsair = columnButton(QStringLiteral("Sa&ir      "), QStringLiteral("BTsair"), this);
    auto* picture = new QLabel(this);
    picture->setPixmap(columnPicture());
    picture->setAlignment(Qt::AlignCenter);
    QLayout* buttons =
        buttonColumn({BTnovo, BTaltera, BTsalvar, BTCancela, BTexclui, BTsair}, picture);

    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    TabUsu = new QWidget;
    TabUsu->setObjectName(QStringLiteral("TabUsu"));
    Tabcadastro = new QWidget;
    Tabcadastro->setObjectName(QStringLiteral("Tabcadastro"));
    PGC->addTab(TabUsu, QStringLiteral("Usuarios"));
    PGC->addTab(Tabcadastro, QStringLiteral("Cadastro"));

    Dataset* users = DM->TB_usuario;
    DBGusuario = new DBGrid(TabUsu);
    DBGusuario->setObjectName(QStringLiteral("DBGusuario"));
    DBGusuario->setDataSource(DM->DSTBusuario);
    DBGusuario->setColumns(
        {{QStringLiteral("COD_USU"), QStringLiteral("COD_USU"), 70, Qt::AlignCenter},
         {QStringLiteral("NOME"), QStringLiteral("NOME"), 350},
         {QStringLiteral("SETOR"), QStringLiteral("SETOR"), 200}});
    auto* listLayout = new QVBoxLayout(TabUsu);
    listLayout->addWidget(DBGusuario);

    // Every bound edit, the password one included, goes through forceUpperCase; EDTsenhaConf gets
    // the same call below, so both texts are treated alike before they are compared.
    auto bound = [&](const QString& field, const QString& name) {
        auto* edit = new DBEdit(users, field, Tabcadastro);
        edit->setObjectName(name);
        forceUpperCase(edit);
        return edit;
    };
    // DATA and LOGADO are only shown; DATA is filled by Novo.
    DBEdata = bound(QStringLiteral("DATA"), QStringLiteral("DBEdata"));
    DBEdata->setEnabled(false);
    DBElog = bound(QStringLiteral("LOGADO"), QStringLiteral("DBElog"));
    DBElog->setEnabled(false);
    // COD_USU can be read but not typed into.
    DBEusu = bound(QStringLiteral("COD_USU"), QStringLiteral("DBEusu"));
    DBEusu->setReadOnly(true);
    DBEnome = bound(QStringLiteral("NOME"), QStringLiteral("DBEnome"));
    DBEsetor = bound(QStringLiteral("SETOR"), QStringLiteral("DBEsetor"));
    DBEsenha = bound(QStringLiteral("SENHA"), QStringLiteral("DBEsenha"));
    DBEsenha->setEchoMode(QLineEdit::Password);
    // Scrambling keeps the length, so a password typed here is stored as at most sixteen units.
    DBEsenha->setMaxLength(16);
    // The confirmation is a plain QLineEdit, bound to no column; its text is used only for the
    // comparison in Salvar.
    EDTsenhaConf = new QLineEdit(Tabcadastro);
    EDTsenhaConf->setObjectName(QStringLiteral("EDTsenhaConf"));
    EDTsenhaConf->setEchoMode(QLineEdit::Password);
    forceUpperCase(EDTsenhaConf);
    // The chosen level reaches AUTONOMIA through ComboAutonChange; DBEauton beside it shows the
    // stored value.
    ComboAuton = new QComboBox(Tabcadastro);
    ComboAuton->setObjectName(QStringLiteral("ComboAuton"));
    ComboAuton->addItems({QStringLiteral("ADMINISTRADOR"), QStringLiteral("OPERACIONAL")});
    ComboAuton->setCurrentIndex(0);
    DBEauton = bound(QStringLiteral("AUTONOMIA"), QStringLiteral("DBEauton"));
    DBEobs = bound(QStringLiteral("OBS"), QStringLiteral("DBEobs"));

    auto* form = new QFormLayout(Tabcadastro);
    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, Tabcadastro);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(QStringLiteral("DATA"), DBEdata);
    addRow(QStringLiteral("LOGADO"), DBElog);
    addRow(QStringLiteral("COD_USU"), DBEusu);
    addRow(QStringLiteral("NOME"), DBEnome);
    addRow(QStringLiteral("SETOR"), DBEsetor);
    addRow(QStringLiteral("SENHA"), DBEsenha);
    addRow(QStringLiteral("CONFIRMA SENHA"), EDTsenhaConf);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(ComboAuton);
    levelRow->addWidget(DBEauton);
    auto* levelLabel = new QLabel(QStringLiteral("AUTONOMIA"), Tabcadastro);
    levelLabel->setBuddy(ComboAuton);
    form->addRow(levelLabel, levelRow);
    addRow(QStringLiteral("OBS"), DBEobs);
    const QList<QWidget*> tabOrder = {DBEdata,  DBElog,       DBEusu,     DBEnome,  DBEsetor,
                                      DBEsenha, EDTsenhaConf, ComboAuton, DBEauton, DBEobs};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    arrangeDataWindow(this, {title}, buttons, PGC, StatusBar1);

    connect(DBGusuario, &DBGrid::cellClicked, this, [this] { DBGusuarioCellClick(); });
    connect(BTnovo, &QPushButton::clicked, this, [this] { BTnovoClick(); });
    connect(BTaltera, &QPushButton::clicked, this, [this] { BTalteraClick(); });
    connect(BTsalvar, &QPushButton::clicked, this, [this] { BTsalvarClick(); });
    connect(BTCancela, &QPushButton::clicked, this, [this] { BTCancelaClick(); });
    connect(BTexclui, &QPushButton::clicked, this, [this] { BTexcluiClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });
    connect(ComboAuton, &QComboBox::currentTextChanged, this, [this] { ComboAutonChange(); });
    // shownPage_ holds the previous index. Moving from Cadastro (index 1, added second) to
    // Usuarios (0) runs TabcadastroHide; any change that does not leave index 1 does not.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int page) {
        if (shownPage_ == 1 && page != 1)
            TabcadastroHide();
        shownPage_ = page;
    });
    // Only the editable fields are filtered; DATA, LOGADO and COD_USU are left out.
    for (QWidget* w : {static_cast<QWidget*>(DBEnome), static_cast<QWidget*>(DBEsetor),
                       static_cast<QWidget*>(DBEsenha), static_cast<QWidget*>(DBEauton),
                       static_cast<QWidget*>(DBEobs), static_cast<QWidget*>(EDTsenhaConf),
                       static_cast<QWidget*>(ComboAuton)})
        w->installEventFilter(this);

    ProCode = new FocusHighlight(this);
    FormCreate();
}

TF_Usuarios::~TF_Usuarios() {
    FormDestroy();
}

void TF_Usuarios::FormCreate() {
    ProCode->install();
    guarded([] {
        // The register lists the users as they are when it opens (the default user is added
        // after connecting, other stations add theirs).
        if (DM->TB_usuario->isActive())
            DM->TB_usuario->refresh();
        else
            DM->TB_usuario->open();
    });
    // Every opening starts on the list with the form disabled.
    Tabcadastro->setEnabled(false);
    PGC->setCurrentWidget(TabUsu);
    setButtons(true, false, false, false);
}

// Runs from the destructor.
void TF_Usuarios::FormDestroy() {
    // A row left pending when the window goes is not stored.
    if (DM && DM->TB_usuario)
        DM->TB_usuario->cancel();
    ProCode->remove();
}

void TF_Usuarios::setButtons(bool novo, bool altera, bool salvar, bool exclui) {
    BTnovo->setEnabled(novo);
    BTaltera->setEnabled(altera);
    BTsalvar->setEnabled(salvar);
    BTexclui->setEnabled(exclui);
}

bool TF_Usuarios::eventFilter(QObject* watched, QEvent* event) {
    if (isEnterKey(event)) {
        // Enter on the level combo stores its text and jumps to OBS, passing over DBEauton.
        if (watched == ComboAuton) {
            ComboAutonChange();
            DBEobs->setFocus();
        } else {
            focusNextChild();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Selecting a row offers Alterar and Excluir and turns off Novo.
void TF_Usuarios::DBGusuarioCellClick() {
    setButtons(false, true, false, true);
}

void TF_Usuarios::BTnovoClick() {
    guarded([this] {
        Tabcadastro->setEnabled(true);
        PGC->setCurrentWidget(Tabcadastro);
        DM->TB_usuario->append();
        // The new row is dated with today's date, in the format br::date gives it.
        DM->TB_usuario->setValue(QStringLiteral("DATA"), br::date(Clock::today()));
        // The confirmation is emptied so that a value left from an earlier row is not compared.
        EDTsenhaConf->clear();
        DBEnome->setFocus();
        setButtons(false, false, true, false);
    });
}

void TF_Usuarios::BTalteraClick() {
    guarded([this] {
        Tabcadastro->setEnabled(true);
        PGC->setCurrentWidget(Tabcadastro);
        // Edits the grid's current row.
        DM->TB_usuario->edit();
        DBEnome->setFocus();
        setButtons(false, false, true, false);
    });
}

// While the row is being edited, the level goes into the field. Otherwise only the displayed text
// changes, and nothing is stored.
void TF_Usuarios::ComboAutonChange() {
    Dataset* users = DM->TB_usuario;
    if (users->isEditing())
        guarded([&] { users->setValue(QStringLiteral("AUTONOMIA"), ComboAuton->currentText()); });
    else
        DBEauton->setText(ComboAuton->currentText());
}

void TF_Usuarios::BTsalvarClick() {
    Dataset* users = DM->TB_usuario;
    // An insert is saved only while the Cadastro tab is showing; otherwise only edit mode lets the
    // save go on.
    const bool inserting =
        users->state() == Dataset::State::Insert && PGC->currentWidget() == Tabcadastro;
    if (!inserting && users->state() != Dataset::State::Edit)
        return;
    // A password counts as given only when it was typed here; a loaded one is the stored,
    // already scrambled text and is kept as it is.
    const bool passwordTyped = DBEsenha->isModified() || EDTsenhaConf->isModified();
    // On a mismatch, the confirmation is emptied and focus goes back to the password.
    if (passwordTyped && EDTsenhaConf->text() != DBEsenha->text()) {
        Messages::instance().error(QStringLiteral("CONFIRMAÇÃO INCORRETRA! TENTE NOVAMENTE"));
        EDTsenhaConf->clear();
        DBEsenha->setFocus();
        return;
    }
    if (DBEnome->text().isEmpty()) {
        Messages::instance().error(
            QStringLiteral("Este campo nçao pode ser em Branco .. revise os campos"));
        DBEnome->setFocus();
        return;
    }
    const bool saved = guarded([&] {
        if (passwordTyped) {
            // Each unit c becomes 628 - c - 1; for example, 65 becomes 562.
            const QString scrambled = EnDecryptString(DBEsenha->text(), PasswordKey);
            users->setValue(QStringLiteral("SENHA"), scrambled);
            EDTsenhaConf->setText(EnDecryptString(EDTsenhaConf->text(), PasswordKey));
        }
        users->post();
    });
    // A failed post returns before the modified flags are reset, so they stay set.
    if (!saved)
        return;
    // Clearing the flags makes the next save treat the password as loaded, so it is not scrambled
    // twice.
    DBEsenha->setModified(false);
    EDTsenhaConf->setModified(false);
    Messages::instance().information(QStringLiteral("Registro gravado com Sucesso !"));
    setButtons(true, false, false, false);
    showList();
    PGC->setFocus();
}

void TF_Usuarios::showList() {
    Tabcadastro->setEnabled(false);
    PGC->setCurrentWidget(TabUsu);
}

void TF_Usuarios::BTCancelaClick() {
    DM->TB_usuario->cancel();
    // Resetting the flags keeps a password typed and then abandoned from counting at the next
    // save.
    DBEsenha->setModified(false);
    EDTsenhaConf->setModified(false);
    setButtons(true, false, false, false);
    showList();
    PGC->setFocus();
}

void TF_Usuarios::BTexcluiClick() {
    Dataset* users = DM->TB_usuario;
    QString name;
    // An empty table gives an empty name, and the question then shows "[  ]".
    guarded([&] { name = users->isEmpty() ? QString() : users->asString(QStringLiteral("NOME")); });
    if (!Messages::instance().question(QStringLiteral(" DESEJA REALMENTE EXCLUIR ESTE USUÁRIO ? ") +
                                       QLatin1Char('\r') + QStringLiteral("[ ") + name +
                                       QStringLiteral(" ]")))
        return;
    // The success message appears only when guarded reports that the delete went through.
    if (guarded([&] { users->deleteCurrent(); }))
        Messages::instance().information(QStringLiteral("REGISTRO APAGADO COM SUCESSO ! "));
}

void TF_Usuarios::BTsairClick() {
    close();
}

// An insert in progress is kept, so switching tabs during Novo does not lose the new row.
void TF_Usuarios::TabcadastroHide() {
    Dataset* users = DM->TB_usuario;
    if (users->state() == Dataset::State::Insert)
        return;
    users->cancel();
    Tabcadastro->setEnabled(false);
    // Setting the confirmation to the password's text makes the two match for the next edit.
    EDTsenhaConf->setText(DBEsenha->text());
    DBEsenha->setModified(false);
    EDTsenhaConf->setModified(false);
}
