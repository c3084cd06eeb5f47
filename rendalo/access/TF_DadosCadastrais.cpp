/*
 * Shows and edits the single company row of DM->TB_Instituicao in a dialog, together with the
 * RENVIO setting that settings::readVizora and writeVizora keep. The constructor builds twenty-two
 * bound edits from a column list and a matching array of member pointers. It wires the buttons,
 * the masked edits and the logo click, and then calls FormCreate, which refreshes or opens the
 * dataset and leaves the page disabled. Alterar puts the dataset into append or edit mode, Salvar
 * posts it and writes RENVIO, and Cancelar and the destructor cancel any pending change. A chosen
 * logo is processed on the thread pool, saved under a shared mutex, and its results are posted
 * back to the user-interface thread.
 */
#include "rendalo/access/TF_DadosCadastrais.h"

#include "platform/FileDialogs.h"
#include "platform/FormActivation.h"
#include "platform/KeyFilter.h"
#include "platform/Messages.h"
#include "platform/WindowFrame.h"
#include "rendalo/access/LogoPicture.h"
#include "rendalo/access/LogoRules.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/FormParts.h"
#include "rendalo/shell/Helpers.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/TF_Iniciar.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

TF_DadosCadastrais* F_DadosCadastrais = nullptr;

// Each mask's length bounds the reformatting passes in applyMask: a mask of n characters allows at
// most n + 1 passes.
const QString TF_DadosCadastrais::MascaraCEP = QStringLiteral("99999-999");
const QString TF_DadosCadastrais::MascaraCPF = QStringLiteral("999.999.999-99");
const QString TF_DadosCadastrais::MascaraCNPJ = QStringLiteral("99.999.999/9999-99");
const QString TF_DadosCadastrais::MascaraINCR = QStringLiteral("999.999.999.999");
const QString TF_DadosCadastrais::MascaraTEL = QStringLiteral("(99)9999-9999");
const QString TF_DadosCadastrais::MascaraCEL = QStringLiteral("(99)99999-9999");
const QString TF_DadosCadastrais::MascaraData = QStringLiteral("99/99/9999");

namespace {
// Paints the 110×90 picture under the button column: an olive block with a 3×2 grid of white 12×10
// windows, spaced 22 across and 16 down from (38, 28).
QPixmap columnPicture() {
    QPixmap picture(110, 90);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x80, 0x80, 0x00));
    p.setPen(Qt::NoPen);
    // A small building: the company.
    p.drawRect(QRect(30, 20, 50, 66));
    p.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRect(38 + col * 22, 28 + row * 16, 12, 10));
    return picture;
}

// Imports that save the logo file hand their picture over in the order they saved it, so that
// the picture shown last is the one the file holds.
QMutex& saveOrder() {
    // A function-local static is constructed once, in a thread-safe way, so every pool task locks
    // this same mutex.
    static QMutex mutex;
    return mutex;
}
} // namespace

// WA_DeleteOnClose makes every close delete the dialog, so the destructor's cancel runs each time.
// FormCreate is called last, once every widget it touches exists.
TF_DadosCadastrais::TF_DadosCadastrais(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_DadosCadastrais"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dados Cadastrais"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(872, 767);
    setFont(QFont(QStringLiteral("Verdana"), 9));
    frame::tooltipBackground(this);

    PNtitulo = new QLabel(QStringLiteral("Dados Cadastrais"), this);
    PNtitulo->setObjectName(QStringLiteral("PNtitulo"));
    PNtitulo->setAlignment(Qt::AlignCenter);
    PNtitulo->setFont(QFont(QStringLiteral("Calibri"), 18, QFont::Bold));
    PNtitulo->setStyleSheet(QStringLiteral("background: olive; color: white; padding: 6px"));

    BTaltera = columnButton(QStringLiteral("&Alterar   "), QStringLiteral("BTaltera"), this);
    BTsalvar = columnButton(QStringLiteral("&Salvar   "), QStringLiteral("BTsalvar"), this);
    BTCancela = columnButton(QStringLiteral("&Cancelar"), QStringLiteral("BTCancela"), this);
    BTsair = columnButton(QStringLiteral("Sai&r      "), QStringLiteral("BTsair"), this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(columnPicture());
    picture->setAlignment(Qt::AlignCenter);
    QLayout* buttons = buttonColumn({BTaltera, BTsalvar, BTCancela, BTsair}, picture);

    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    TabDados = new QWidget;
    TabDados->setObjectName(QStringLiteral("TabDados"));
    PGC->addTab(TabDados, QStringLiteral("Dados"));

    // The edits and the logo all bind to this dataset.
    Dataset* company = DM->TB_Instituicao;
    // The position of a column here must match its entry in targets: the loop below indexes
    // targets by that position, so the two lists have to keep the same length and order.
    QStringList columns = {
        QStringLiteral("ID"),     QStringLiteral("NOME_EMP"),      QStringLiteral("ENDEREÇO"),
        QStringLiteral("NUM"),    QStringLiteral("COMPLEMENTO"),   QStringLiteral("BAIRRO"),
        QStringLiteral("CEP"),    QStringLiteral("CIDADE"),        QStringLiteral("CPF"),
        QStringLiteral("CNPJ"),   QStringLiteral("INCR"),          QStringLiteral("CONTATO"),
        QStringLiteral("TEL"),    QStringLiteral("CEL"),           QStringLiteral("EMAIL"),
        QStringLiteral("OBS"),    QStringLiteral("REGRA_FAT_MEI"), QStringLiteral("CNAE_1"),
        QStringLiteral("CNAE_2"), QStringLiteral("CNAE_3"),        QStringLiteral("CNAE_4"),
    };
    // The date the business opened, on which the revenue limit of its first year depends.
    columns << QStringLiteral("DATA_ABERTURA");
    // Holds pointers to the members so that the loop can assign DBEdit1 to DBEdit22 by index.
    DBEdit** targets[] = {&DBEdit1,  &DBEdit2,  &DBEdit3,  &DBEdit4,  &DBEdit5,  &DBEdit6,
                          &DBEdit7,  &DBEdit8,  &DBEdit9,  &DBEdit10, &DBEdit11, &DBEdit12,
                          &DBEdit13, &DBEdit14, &DBEdit15, &DBEdit16, &DBEdit17, &DBEdit18,
                          &DBEdit19, &DBEdit20, &DBEdit21, &DBEdit22};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // The first eleven columns down the left half, the others down the right half.
    constexpr int leftRows = 11;
    for (int i = 0; i < columns.size(); ++i) {
        auto* edit = new DBEdit(company, columns[i], TabDados);
        // The name i + 1 matches the member the edit is stored in.
        edit->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
        *targets[i] = edit;
        auto* label = new QLabel(columns[i], TabDados);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setBuddy(edit);
        // For example, i = 12 (TEL, DBEdit13) goes to row 1, with its label in grid column 2 and
        // its edit in column 3. i = 21 (DATA_ABERTURA) goes to row 10, so both halves have eleven
        // rows.
        const int row = i < leftRows ? i : i - leftRows;
        const int col = i < leftRows ? 0 : 2;
        grid->addWidget(label, row, col);
        grid->addWidget(edit, row, col + 1);
    }
    // Only the edit columns 1 and 3 take extra width, so the labels keep their natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    DBEdit22->setToolTip(
        QStringLiteral("Data de abertura da empresa (dd/mm/aaaa): o limite de faturamento do ano "
                       "da abertura conta os meses a partir dela"));
    // ID is shown but never typed into; with NoFocus, moving focus passes over it.
    DBEdit1->setReadOnly(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    // Tab follows the column order, DBEdit1 to DBEdit22, and the order continues to ChecRenvio
    // further down.
    for (int i = 1; i < columns.size(); ++i)
        QWidget::setTabOrder(*targets[i - 1], *targets[i]);

    auto* logoCaption = new QLabel(QStringLiteral("Logo :"), TabDados);
    logoCaption->setObjectName(QStringLiteral("LBlogo"));
    // Bound to the "logo" column of the same company row.
    DBimage1 = new DBImage(company, QStringLiteral("logo"), TabDados);
    DBimage1->setObjectName(QStringLiteral("DBimage1"));
    DBimage1->setFixedSize(183, 112);
    DBimage1->setStretch(true);
    DBimage1->setCursor(Qt::PointingHandCursor);
    DBimage1->setAccessibleName(QStringLiteral("Logotipo da empresa"));
    DBimage1->setToolTip(QStringLiteral("Clique para trocar o logotipo"));
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(logoCaption, 0, Qt::AlignTop);
    logoRow->addWidget(DBimage1, 0, Qt::AlignTop);
    logoRow->addStretch();

    GroupBox1 = new QGroupBox(QStringLiteral(" Parametros : "), TabDados);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ChecRenvio = new QCheckBox(QStringLiteral("Ativar Atualizações"), GroupBox1);
    ChecRenvio->setObjectName(QStringLiteral("ChecRenvio"));
    auto* groupLayout = new QHBoxLayout(GroupBox1);
    groupLayout->addWidget(ChecRenvio);
    groupLayout->addStretch();
    QWidget::setTabOrder(DBEdit22, ChecRenvio);

    auto* page = new QVBoxLayout(TabDados);
    page->addLayout(grid);
    page->addSpacing(8);
    page->addLayout(logoRow);
    page->addWidget(GroupBox1);
    page->addStretch();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    arrangeDataWindow(this, {PNtitulo}, buttons, PGC, StatusBar1);

    connect(BTaltera, &QPushButton::clicked, this, [this] { BTalteraClick(); });
    connect(BTsalvar, &QPushButton::clicked, this, [this] { BTsalvarClick(); });
    connect(BTCancela, &QPushButton::clicked, this, [this] { BTCancelaClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });
    // textChanged also fires for the setText inside applyMask. That re-entry finds text that
    // FormataCampo no longer changes and returns without setting anything.
    connect(DBEdit7, &QLineEdit::textChanged, this, [this] { DBEdit7Change(); });
    connect(DBEdit9, &QLineEdit::textChanged, this, [this] { DBEdit9Change(); });
    connect(DBEdit10, &QLineEdit::textChanged, this, [this] { DBEdit10Change(); });
    connect(DBEdit11, &QLineEdit::textChanged, this, [this] { DBEdit11Change(); });
    connect(DBEdit13, &QLineEdit::textChanged, this, [this] { DBEdit13Change(); });
    connect(DBEdit14, &QLineEdit::textChanged, this, [this] { DBEdit14Change(); });
    connect(DBEdit22, &QLineEdit::textChanged, this, [this] { DBEdit22Change(); });
    connect(DBimage1, &DBImage::clicked, this, [this] { DBImage1Click(); });
    // The filter starts at index 1, so every edit except DBEdit1 turns Enter into a move to the
    // next field.
    for (int i = 1; i < columns.size(); ++i)
        (*targets[i])->installEventFilter(this);

    // Installed in FormCreate and removed in the destructor.
    ProCode = new FocusHighlight(this);
    // The callback reloads the RENVIO checkbox through FormActivate.
    new FormActivation(this, [this] { FormActivate(); });
    FormCreate();
}

TF_DadosCadastrais::~TF_DadosCadastrais() {
    // A change left pending when the window goes is not stored, nor left to other windows.
    if (DM && DM->TB_Instituicao)
        DM->TB_Instituicao->cancel();
    ProCode->remove();
}

// Follows the same order as targets in the constructor, so index i + 1 names DBEdit(i + 1).
QList<DBEdit*> TF_DadosCadastrais::edits() const {
    return {DBEdit1,  DBEdit2,  DBEdit3,  DBEdit4,  DBEdit5,  DBEdit6,  DBEdit7,  DBEdit8,
            DBEdit9,  DBEdit10, DBEdit11, DBEdit12, DBEdit13, DBEdit14, DBEdit15, DBEdit16,
            DBEdit17, DBEdit18, DBEdit19, DBEdit20, DBEdit21, DBEdit22};
}

void TF_DadosCadastrais::FormCreate() {
    ProCode->install();
    guarded([] {
        // The row as it is now (another station may have changed it).
        Dataset* company = DM->TB_Instituicao;
        // A row in edit mode is not refreshed, so a pending change is left as it is; a closed
        // table is opened instead.
        if (company->isActive() && !company->isEditing())
            company->refresh();
        else if (!company->isActive())
            company->open();
        // A negative recNo is treated as no current row; when the table has rows, the edits then
        // show the first one.
        if (company->recNo() < 0 && !company->isEmpty())
            company->first();
    });
    // The page stays read-only until Alterar, with Alterar on and Salvar off.
    TabDados->setEnabled(false);
    setButtons(true, false);
}

// Only "s" checks the box; any other stored value, or none, unchecks it. The start window's
// pRenvio is kept equal whenever that window exists.
void TF_DadosCadastrais::FormActivate() {
    const bool on = settings::readVizora(QStringLiteral("RENVIO")) == QStringLiteral("s");
    ChecRenvio->setChecked(on);
    if (F_Iniciar)
        F_Iniciar->pRenvio = on ? QStringLiteral("s") : QStringLiteral("n");
}

// Only these two buttons change state here; Cancelar and Sair keep whatever state they have.
void TF_DadosCadastrais::setButtons(bool altera, bool salvar) {
    BTaltera->setEnabled(altera);
    BTsalvar->setEnabled(salvar);
}

// Handles every dataset state: opens a closed table, appends into an empty one, edits the current
// or first row, and leaves a row already in edit mode untouched.
void TF_DadosCadastrais::BTalteraClick() {
    guarded([this] {
        TabDados->setEnabled(true);
        Dataset* company = DM->TB_Instituicao;
        if (!company->isActive())
            company->open();
        if (!company->isEditing()) {
            // An empty table gets its first row here.
            if (company->isEmpty()) {
                company->append();
            } else {
                if (company->recNo() < 0)
                    company->first();
                company->edit();
            }
        }
        setButtons(false, true);
        DBEdit2->setFocus();
    });
}

// RENVIO is written even when no row is being edited, so Salvar on its own stores the checkbox.
void TF_DadosCadastrais::BTsalvarClick() {
    Dataset* company = DM->TB_Instituicao;
    if (company->isEditing()) {
        // A row the database refused stays in edit mode; the click ends with the error.
        if (!guarded([company] { company->post(); }))
            return;
        Messages::instance().information(QStringLiteral("Alterações gravadas com Sucesso !"));
        TabDados->setEnabled(false);
        BTsalvar->setEnabled(false);
    }
    // Writes the same "s"/"n" values that FormActivate compares with.
    const QString renvio = ChecRenvio->isChecked() ? QStringLiteral("s") : QStringLiteral("n");
    guarded([&] { settings::writeVizora(QStringLiteral("RENVIO"), renvio); });
    if (F_Iniciar)
        F_Iniciar->pRenvio = renvio;
    ChecRenvio->hide();
}

// The page is disabled and the buttons reset before the dataset drops its pending change, the same
// call the destructor makes.
void TF_DadosCadastrais::BTCancelaClick() {
    TabDados->setEnabled(false);
    setButtons(true, false);
    DM->TB_Instituicao->cancel();
}

void TF_DadosCadastrais::BTsairClick() {
    close();
}

void TF_DadosCadastrais::applyMask(DBEdit* edit, const QString& mask) {
    // Replacing the text is a change of its own, formatted again: a pasted number gets every
    // separator, not only those within its first length.
    QString formatted = edit->text();
    // The loop runs at most mask.size() + 1 times and stops at the first pass that changes
    // nothing; the CEP mask "99999-999", for instance, allows up to ten passes.
    for (qsizetype pass = 0; pass <= mask.size(); ++pass) {
        const QString again = FormataCampo(formatted, mask);
        if (again == formatted)
            break;
        formatted = again;
    }
    // Returning when nothing changed is also what ends the re-entry through textChanged.
    if (formatted == edit->text())
        return;
    // Replaced at once, within the change, so that the next key typed lands after it.
    edit->setText(formatted);
    // Putting the cursor at the end keeps typing going on after the separators just inserted.
    edit->setCursorPosition(static_cast<int>(formatted.size()));
}

void TF_DadosCadastrais::DBEdit7Change() {
    applyMask(DBEdit7, MascaraCEP);
}
void TF_DadosCadastrais::DBEdit9Change() {
    applyMask(DBEdit9, MascaraCPF);
}
void TF_DadosCadastrais::DBEdit10Change() {
    applyMask(DBEdit10, MascaraCNPJ);
}
void TF_DadosCadastrais::DBEdit11Change() {
    applyMask(DBEdit11, MascaraINCR);
}
void TF_DadosCadastrais::DBEdit13Change() {
    applyMask(DBEdit13, MascaraTEL);
}
void TF_DadosCadastrais::DBEdit14Change() {
    applyMask(DBEdit14, MascaraCEL);
}
void TF_DadosCadastrais::DBEdit22Change() {
    applyMask(DBEdit22, MascaraData);
}

// Returning true consumes Enter before the edit or the dialog's own Enter handling sees it.
bool TF_DadosCadastrais::eventFilter(QObject* watched, QEvent* event) {
    if (isEnterKey(event)) {
        DBEdit2KeyPress();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Serves Enter for every filtered edit, not only DBEdit2.
void TF_DadosCadastrais::DBEdit2KeyPress() {
    focusNextChild();
}

// Declining the question or closing the file dialog without a choice leaves file empty, and
// nothing is imported.
void TF_DadosCadastrais::DBImage1Click() {
    const bool yes = Messages::instance().question(
        QStringLiteral("DESEJA ALTERAR A FOTO DESTE ALUNO?"), QLatin1String(""));
    QString file;
    if (yes)
        file = FileDialogs::openPicture(this);
    // Back from the dialogs the window is active again: the stored setting shows again.
    FormActivate();
    if (file.isEmpty())
        return;
    TratarESalvarFoto(file);
}

// Fills a LogoWork on the user-interface thread, creating the destination folder first, and sets
// one wait cursor that the queued result restores.
void TF_DadosCadastrais::TratarESalvarFoto(const QString& arquivo) {
    LogoWork work;
    work.origem = arquivo;
    work.Extensao = logo::extensionOf(arquivo);
    QDir().mkpath(logo::destinationFolder());
    work.CaminhoDestino = logo::destinationFile();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The QPointer becomes null if the dialog is deleted before the task finishes, so its image is
    // updated only while the window exists.
    QPointer<TF_DadosCadastrais> window(this);
    // Decoding, reducing, encoding and saving run on the thread pool; the messages and the
    // pictures go back to the user-interface thread, and the cursor returns there in every case.
    auto task = QtConcurrent::run([work = std::move(work), window]() mutable {
        prepareLogo(work);
        // The lock is held through saveLogo and the posting of the result, so the results reach
        // the user-interface thread in the order the files were saved.
        QMutexLocker order(&saveOrder());
        saveLogo(work);
        QMetaObject::invokeMethod(
            qApp,
            [work = std::move(work), window] {
                // An outcome other than Refused or Saved shows nothing, but still restores the
                // cursor.
                if (work.outcome == LogoWork::Outcome::Refused) {
                    Messages::instance().information(logo::refusalMessage(work.Extensao));
                } else if (work.outcome == LogoWork::Outcome::Saved) {
                    if (F_Iniciar)
                        F_Iniciar->IMGlogo->setPixmap(QPixmap::fromImage(work.BmpRedimensionado));
                    // The main window shows this file from the next start on too.
                    guarded([&] {
                        settings::writeVizora(QStringLiteral("LOGO"), work.CaminhoDestino);
                    });
                    // The logo edit changes to 161×145 and centres the new picture.
                    if (window) {
                        window->DBimage1->setPicture(work.BmpRedimensionado, work.Jpg);
                        window->DBimage1->setStretch(true);
                        window->DBimage1->setCenter(true);
                        window->DBimage1->setFixedSize(161, 145);
                    }
                }
                // Runs for every outcome and matches the single setOverrideCursor.
                QApplication::restoreOverrideCursor();
            },
            Qt::QueuedConnection);
    });
    // The future is discarded; nothing waits on the task.
    Q_UNUSED(task);
}
