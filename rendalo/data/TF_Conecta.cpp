/*
 * The connection-setup window lets the person choose whether this computer holds the database or
 * uses a database file elsewhere. Confirming opens that file on the data module's connection,
 * writes the mode (and, for a station, the location) to the settings file, passes the result to
 * reportConnection and closes the window. Title-bar buttons, Escape and close requests are refused
 * until one of the two buttons sets closing_. The location panel is hidden at the first show and
 * appears only when the station item is chosen from the list. The folder button opens
 * TF_Diretorio, which writes its choice back into edtLocal because FormCreate sets the picker
 * target to 1.
 */
#include "rendalo/data/TF_Conecta.h"

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/PickerTarget.h"
#include "rendalo/data/TF_Diretorio.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

// Read by TF_Diretorio when it fills in the chosen location.
TF_Conecta* F_Conecta = nullptr;

// Every outcome except NeedsSetup goes to tellConnectionOutcome. For NeedsSetup the window runs
// modally, and its buttons either connect or end the program. The result is then read from the
// data module's connection, not from the window, so it is false when DM is null or the window
// ended the program without connecting.
bool reportConnection(const ConnectionOutcome& outcome) {
    if (outcome.state != ConnectionOutcome::State::NeedsSetup)
        return tellConnectionOutcome(outcome);
    execModal(new TF_Conecta);
    return DM && DM->connection().connected();
}

TF_Conecta::TF_Conecta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Conecta"));
    setWindowTitle(QStringLiteral("conexão"));
    // No title-bar buttons: the window is left only through its own buttons.
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::Screen);
    setFixedSize(485, 290);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    frame::tooltipBackground(this);

    QFont bold(QStringLiteral("Tahoma"), 9, QFont::Bold);
    Label1 = new QLabel(QStringLiteral("Servidor / Estação"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    Combotipo = new QComboBox(this);
    Combotipo->setObjectName(QStringLiteral("Combotipo"));
    Combotipo->setEditable(true);
    // The typed text stays as typed: it never becomes an item, is not completed, and does not
    // count as choosing from the list.
    Combotipo->setInsertPolicy(QComboBox::NoInsert);
    Combotipo->setCompleter(nullptr);
    // An editable combo also selects the item matching the text when editing finishes (Enter,
    // leaving the field) and reports it as activated; here only the list chooses.
    disconnect(Combotipo->lineEdit(), &QLineEdit::editingFinished, Combotipo, nullptr);
    // Item order and captions matter: CombotipoClick treats index 1 as the station choice, and
    // btconfirmaClick compares the current text with these exact captions.
    Combotipo->addItems({QStringLiteral("SERVIDOR"), QStringLiteral("ESTAÇÃO")});
    // Starts on the server item, so confirming without touching the list connects as server.
    Combotipo->setCurrentIndex(0);
    Label1->setBuddy(Combotipo);

    // The location panel is hidden at the first show. connectStation asks for a location only
    // while the panel is visible.
    pnLocal = new QFrame(this);
    pnLocal->setObjectName(QStringLiteral("pnLocal"));
    pnLocal->setFrameShape(QFrame::Panel);
    pnLocal->setFrameShadow(QFrame::Sunken);
    Label2 = new QLabel(QStringLiteral("Local do arquivo"), pnLocal);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(bold);
    edtLocal = new QLineEdit(pnLocal);
    edtLocal->setObjectName(QStringLiteral("edtLocal"));
    edtLocal->setFixedWidth(390);
    edtLocal->setFont(QFont(QStringLiteral("Verdana"), 9));
    Label2->setBuddy(edtLocal);
    BTseldir = new QPushButton(QStringLiteral("...."), pnLocal);
    BTseldir->setObjectName(QStringLiteral("BTseldir"));
    BTseldir->setAccessibleName(QStringLiteral("Escolher pasta"));
    // As narrow as its caption: beside the 390-pixel location it must fit the window's width,
    // where a push button's usual minimum width would push it over the edit.
    BTseldir->setFixedWidth(BTseldir->fontMetrics().horizontalAdvance(BTseldir->text()) + 16);
    lbcaminho = new QLabel(QStringLiteral("Ex: \\\\servidor\\c\\base.mdb"), pnLocal);
    lbcaminho->setObjectName(QStringLiteral("lbcaminho"));
    lbcaminho->setStyleSheet(QStringLiteral("color: silver"));
    auto* localRow = new QHBoxLayout;
    localRow->addWidget(edtLocal);
    localRow->addWidget(BTseldir);
    auto* localLayout = new QVBoxLayout(pnLocal);
    localLayout->addWidget(Label2);
    localLayout->addLayout(localRow);
    localLayout->addWidget(lbcaminho);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // A standard network-drive icon from the current style, drawn at 32 by 32 pixels.
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    btconfirma = new QPushButton(QStringLiteral("&Confirma"), this);
    btconfirma->setObjectName(QStringLiteral("btconfirma"));
    btconfirma->setFlat(true);
    // No button is auto-default, so QDialog's default-button handling presses none of them on
    // Enter. Enter in the location field is handled by eventFilter instead.
    btconfirma->setAutoDefault(false);
    SpeedButton1 = new QPushButton(QStringLiteral("&Fechar"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setAutoDefault(false);
    BTseldir->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Image1);
    bottom->addStretch();
    bottom->addWidget(btconfirma);
    bottom->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Combotipo);
    layout->addWidget(pnLocal);
    layout->addStretch();
    layout->addLayout(bottom);

    // activated fires only on a choice from the list; the editingFinished connection removed above
    // no longer triggers it.
    connect(Combotipo, &QComboBox::activated, this, [this] { CombotipoClick(); });
    connect(BTseldir, &QPushButton::clicked, this, [this] { BTseldirClick(); });
    connect(btconfirma, &QPushButton::clicked, this, [this] { btconfirmaClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // Lets eventFilter catch Return and Enter typed in the location field.
    edtLocal->installEventFilter(this);

    // Runs after every widget exists.
    FormCreate();
}

void TF_Conecta::FormCreate() {
    // The target value 1 tells TF_Diretorio::BitBtn1Click to write the chosen folder into this
    // window's edtLocal.
    folderPickerTarget() = 1;
}

void TF_Conecta::FormActivate() {
    pnLocal->hide();
}

void TF_Conecta::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormActivate runs only at the first show. A later show keeps the panel as the list last left
    // it.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormActivate();
    }
}

void TF_Conecta::closeEvent(QCloseEvent* event) {
    // The title bar offers no close button; only the window's own buttons end it.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void TF_Conecta::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Escape and bypass the two buttons, so the key is swallowed here.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool TF_Conecta::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtLocal && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter in the location confirms. Returning true consumes the key, so QDialog
        // never sees it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btconfirmaClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Conecta::CombotipoClick() {
    // Index 1 is "ESTAÇÃO". Choosing "SERVIDOR" hides the location again.
    pnLocal->setVisible(Combotipo->currentIndex() == 1);
}

QString TF_Conecta::pickerStartFolder() const {
    // Backslashes become slashes and surrounding spaces are dropped. Example: "C:\dados\BD.mdb" is
    // not a folder, but its parent "C:/dados" is, so the picker opens there. An empty or relative
    // text falls through to the program folder.
    const QString typed = QDir::fromNativeSeparators(edtLocal->text().trimmed());
    if (!typed.isEmpty() && QDir::isAbsolutePath(typed)) {
        const QFileInfo location(typed);
        if (location.isDir())
            return location.absoluteFilePath();
        if (QFileInfo(location.absolutePath()).isDir())
            return location.absolutePath();
    }
    return app::folder();
}

void TF_Conecta::BTseldirClick() {
    // Reuses the picker if one exists; otherwise a new one is made with this window as parent.
    // TF_Diretorio deletes itself when it closes.
    TF_Diretorio* picker = F_Diretorio ? F_Diretorio : new TF_Diretorio(this);
    picker->setCurrentFolder(pickerStartFolder());
    execModal(picker);
}

void TF_Conecta::btconfirmaClick() {
    // In an editable combo this is the line edit's text. Typed text that matches neither caption
    // does nothing, and the window stays open.
    const QString choice = Combotipo->currentText();
    if (choice == QStringLiteral("SERVIDOR"))
        connectServer();
    else if (choice == QStringLiteral("ESTAÇÃO"))
        connectStation();
}

void TF_Conecta::connectServer() {
    // When guarded reports failure, the window stays open and no settings are written. The
    // connection is closed before the file name changes, so open() opens the new file.
    const bool opened = guarded([] {
        DM->vSource = app::folder();
        DM->Con.close();
        // The server mode uses the program's own database file, with vSource set to the program
        // folder.
        DM->Con.setFileName(TDM::programDatabase());
        DM->Con.open();
    });
    if (!opened)
        return;
    DM->pConexao = QStringLiteral("servidor");
    // A null location leaves the stored "banco" entry as it is; only the mode is written.
    writeSettings({});
    // The outcome's result is not checked; the window closes whatever reportConnection shows.
    reportConnection(DM->conectaSEVIDOR());
    // Set before accept() so that closeEvent lets the window go.
    closing_ = true;
    accept();
}

void TF_Conecta::connectStation() {
    if (!pnLocal->isHidden() && edtLocal->text().isEmpty()) {
        Messages::instance().information(
            QStringLiteral("Caminho inválido ! insira o local do Banco"));
        edtLocal->setFocus();
        return;
    }
    // The location is used exactly as typed, both as the file to open and as vSource.
    const QString location = edtLocal->text();
    const bool opened = guarded([&] {
        DM->vSource = location;
        DM->Con.close();
        DM->Con.setFileName(location);
        DM->Con.open();
    });
    if (!opened)
        return;
    DM->pConexao = QStringLiteral("estação");
    // Stores the location under "acesso"/"banco" together with the mode.
    writeSettings(location);
    reportConnection(DM->conectaSEVIDOR());
    closing_ = true;
    accept();
}

void TF_Conecta::writeSettings(const QString& location) {
    try {
        IniFile ini(TDM::baseServPath());
        // Only a null text skips the location; any other text, even an empty one, is written.
        if (!location.isNull())
            ini.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), location);
        ini.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), DM->pConexao);
    } catch (const Error&) {
        // conectaSEVIDOR writes the same values next and tells the user when that fails; the
        // connection goes on.
    }
}

void TF_Conecta::SpeedButton1Click() {
    // The message comes first, then the program is told to end, and only then does the window
    // close.
    Messages::instance().information(QStringLiteral("A aplicação sera Finalizada"));
    app::terminate();
    closing_ = true;
    reject();
}
