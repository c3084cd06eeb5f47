/*
 * Shows the issued monthly reports of a chosen year, the invoices of the selected report's month,
 * and lets the user open that report's PDF or delete the report with its file. The list is
 * refilled by loadReports, whether from the year combo, the hidden BTverPDF path or BTdetalhe.
 * Selecting a row fills EDTitem, EDTidList and pNomePDF, which the open and delete actions read
 * later. Those fields keep their values across reloads, because refills block the list's signals.
 * The invoice grid reads the data module's shared purchases query, which openReportDocuments and
 * clearReportDocuments refill.
 */
#include "rendalo/reports/TF_VisualizaPDF.h"

#include "platform/Desktop.h"
#include "platform/Error.h"
#include "platform/Messages.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/Archive.h"

#include <QDir>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

// Starts null; the dialog's ProgramWide member is handed this pointer together with the dialog
// itself.
TF_VisualizaPDF* F_VisualizaPDF = nullptr;

namespace {
// Money format for the closing value column: grouped thousands and two decimals.
const QString kValueFormat = QStringLiteral("###,###,###0.00");

QLabel* greyLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::gray);
    label->setPalette(pal);
    return label;
}
} // namespace

// The dialog deletes itself when closed, so nothing may keep using it after BTsairClick or any
// other close.
TF_VisualizaPDF::TF_VisualizaPDF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_VisualizaPDF"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Visualizar relatório mensal "));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(728, 586);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    frame::tooltipBackground(this);

    // The top panel: year, selected report and the viewer button.
    auto* yearLabel = greyLabel(QStringLiteral("Período"), this);
    ComboAno = new QComboBox(this);
    ComboAno->setObjectName(QStringLiteral("ComboAno"));
    for (int year = 2013; year <= 2040; ++year)
        ComboAno->addItem(QString::number(year));
    // The combo offers 2013 to 2040 and starts on 2025. This runs before the signals are connected
    // at the end of the constructor, so choosing the start year triggers no reload.
    ComboAno->setCurrentIndex(ComboAno->findText(QStringLiteral("2025")));
    yearLabel->setBuddy(ComboAno);
    EDTitem = new QLineEdit(this);
    EDTitem->setObjectName(QStringLiteral("EDTitem"));
    // Read-only: it shows the ID of the selected report, and SpeedButton1Click takes an empty text
    // to mean that nothing is selected.
    EDTitem->setReadOnly(true);
    EDTitem->setAlignment(Qt::AlignCenter);
    EDTitem->setFixedWidth(90);
    QFont bold = EDTitem->font();
    bold.setBold(true);
    EDTitem->setFont(bold);
    EDTitem->setAccessibleName(QStringLiteral("Relatório selecionado"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Visualizar"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setMinimumSize(110, 32);
    auto* hint =
        greyLabel(QStringLiteral("Selecione um item na lista e clique no botão Visualizar"), this);
    QFont italic = hint->font();
    italic.setItalic(true);
    hint->setFont(italic);
    hint->setAlignment(Qt::AlignCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(yearLabel);
    top->addWidget(ComboAno);
    top->addSpacing(30);
    top->addWidget(EDTitem);
    top->addWidget(SpeedButton1);
    top->addStretch();

    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // Column order matters: ListView1SelectItem reads the ID from column 0, the period from column
    // 1 and the year from column 2.
    ListView1->setColumns({{QStringLiteral("ID"), 75},
                           {QStringLiteral("Período"), 150},
                           {QStringLiteral("Ano Ref."), 70},
                           {QStringLiteral("Valor de Fechamento"), 170, Qt::AlignRight},
                           {QStringLiteral("Data de Lançamento"), 160, Qt::AlignHCenter},
                           {QString(), 50}});
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setAccessibleName(QStringLiteral("Relatórios emitidos"));

    auto* documentsLabel = new QLabel(QStringLiteral("  Documentos associados :"), this);
    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is bound to the data module's shared purchases source, so it shows whatever the
    // last query on that source listed.
    DBGrid1->setDataSource(DM->DSQRcompras);
    DBGrid1->setColumns(
        {{QStringLiteral("ANO"), QStringLiteral("Ano"), 40, Qt::AlignCenter},
         {QStringLiteral("PERIODO"), QStringLiteral("Ref. Mês"), 80},
         {QStringLiteral("NUMERO_NF"), QStringLiteral("Nota Fiscal"), 80, Qt::AlignCenter},
         {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
         {QStringLiteral("VENDA_SERV"), QStringLiteral("Mov"), 70},
         {.field = QStringLiteral("NOME_ARQ"),
          .title = QStringLiteral("Nome do Arquivo"),
          .width = 435,
          .yields = true}});
    DBGrid1->setWritable(false);
    documentsLabel->setBuddy(DBGrid1);

    BTdetalhe = new QPushButton(QStringLiteral("Detalhar PDF"), this);
    BTdetalhe->setObjectName(QStringLiteral("BTdetalhe"));
    BTexcluir = new QPushButton(QStringLiteral("&Excluír"), this);
    BTexcluir->setObjectName(QStringLiteral("BTexcluir"));
    // Stays disabled until a row is selected; a declined or finished deletion disables it again.
    BTexcluir->setEnabled(false);
    BTsair = new QPushButton(QStringLiteral("&Sair"), this);
    BTsair->setObjectName(QStringLiteral("BTsair"));
    BTverPDF = new QPushButton(this);
    BTverPDF->setObjectName(QStringLiteral("BTverPDF"));
    // Never shown; its handler is still reached through ComboAnoChange.
    BTverPDF->setVisible(false);
    for (QPushButton* b : {BTdetalhe, BTexcluir, BTsair, BTverPDF}) {
        // With auto-default off, pressing Enter in the dialog does not press any of these buttons.
        b->setAutoDefault(false);
        b->setMinimumSize(110, 32);
    }

    // The selection's period, kept out of sight.
    EDTidList = new QLineEdit(QStringLiteral("0"), this);
    EDTidList->setObjectName(QStringLiteral("EDTidList"));
    EDTidList->setVisible(false);
    LBmes = new QLabel(this);
    LBmes->setObjectName(QStringLiteral("LBmes"));
    LBmes->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTdetalhe);
    buttons->addWidget(BTexcluir);
    buttons->addWidget(BTsair);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(hint);
    layout->addWidget(ListView1, 5);
    layout->addWidget(documentsLabel);
    layout->addWidget(DBGrid1, 4);
    layout->addLayout(buttons);

    connect(ComboAno, &QComboBox::currentIndexChanged, this, [this] { ComboAnoChange(); });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1SelectItem(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BTdetalhe, &QPushButton::clicked, this, [this] { BTdetalheClick(); });
    connect(BTexcluir, &QPushButton::clicked, this, [this] { BTexcluirClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });
    connect(BTverPDF, &QPushButton::clicked, this, [this] { BTverPDFClick(); });

    ProCode = new FocusHighlight(this);
    // Runs last, once every widget it touches exists.
    FormCreate();
}

void TF_VisualizaPDF::FormCreate() {
    ProCode->install();
    // The documents grid shares its query with other windows: until a report is selected it
    // shows nothing rather than whatever invoices another window listed last.
    clearReportDocuments(*DM);
    // Loads the start year's reports without announcing an empty year, then switches the list back
    // to List style.
    BTdetalheClick();
    ListView1->setViewStyle(ListView::ViewStyle::List);
}

int TF_VisualizaPDF::loadReports() {
    // Refilling the list is no choice of the user: the selection keeps its last values.
    const QSignalBlocker quiet(ListView1);
    ListView1->clear();
    int count = 0;
    // Rows are counted as they are added, so if the archive read fails inside guarded, the count
    // covers only the rows added before the failure.
    guarded([&] {
        for (const ArchivedReport& report : archivedReports(*DM, ComboAno->currentText())) {
            ListView1->addEntry(report.id, {report.periodo, report.ano,
                                            report.valor.format(kValueFormat), report.data});
            ++count;
        }
    });
    return count;
}

void TF_VisualizaPDF::ComboAnoChange() {
    BTverPDFClick();
}

void TF_VisualizaPDF::BTverPDFClick() {
    // An empty year only brings the message; the list stays empty and keeps its previous view
    // style.
    if (loadReports() == 0) {
        Messages::instance().information(QStringLiteral("Nenhum resultado para este período!"));
        return;
    }
    ListView1->setViewStyle(ListView::ViewStyle::Report);
}

void TF_VisualizaPDF::BTdetalheClick() {
    loadReports();
    ListView1->setViewStyle(ListView::ViewStyle::Report);
}

void TF_VisualizaPDF::ListView1SelectItem() {
    QTreeWidgetItem* item = ListView1->currentItem();
    // No current item, as after the list is cleared, leaves the earlier selection's fields
    // untouched.
    if (!item)
        return;
    BTexcluir->setEnabled(true);
    const QString periodo = item->text(1);
    EDTitem->setText(item->text(0));
    EDTidList->setText(periodo);
    // For example, period "MARÇO" in year "2024" gives the base name of "MARÇO-2024.PDF".
    pNomePDF = reportBaseName(periodo, item->text(2));
    LBmes->setText(periodo);
    // Fills the shared invoice grid with the invoices of the combo's year and the row's period.
    guarded([&] { openReportDocuments(*DM, ComboAno->currentText(), periodo); });
}

void TF_VisualizaPDF::SpeedButton1Click() {
    if (EDTitem->text().isEmpty()) {
        Messages::instance().information(
            QStringLiteral("É preciso Selecionar um Período na lista"));
        ListView1->setFocus();
        return;
    }
    // Shows the base name before the file is looked up.
    Messages::instance().information(pNomePDF);
    guarded([this] {
        const std::optional<QString> file = archivedReportPdf(pNomePDF);
        if (!file)
            throw Error(QStringLiteral("O arquivo [ ") + pNomePDF +
                        QStringLiteral(".PDF ] não foi Gerado !") + QLatin1Char('\r') +
                        QStringLiteral(" Para gerar o PDF deste pedido reabra o pedido ou "
                                       "orçamento e salve novamente "));
        // Returns as soon as the desktop has been given the file.
        OpenPDF(*file);
    });
}

void TF_VisualizaPDF::OpenPDF(const QString& fileName) {
    // The viewer runs on its own and decides its window's size itself.
    desktop::openUrl(QUrl::fromLocalFile(fileName));
}

void TF_VisualizaPDF::BTexcluirClick() {
    // Checks the period held from the selection, but deletes by the ID shown in EDTitem and by the
    // base name in pNomePDF.
    if (EDTidList->text() == QLatin1String("0") || EDTidList->text().isEmpty())
        return;
    const QString id = EDTitem->text();
    if (!Messages::instance().question(
            QStringLiteral(" DESEJA REALMENTE EXCLUIR ESTE RELATÓRIO ? ") + QLatin1Char('\r') +
            QStringLiteral("[ ") + id + QStringLiteral(" ]"))) {
        // Declining disables the button, so the user must select a row again before deleting.
        BTexcluir->setEnabled(false);
        return;
    }
    const bool done = guarded([&] {
        const ReportDeletion deletion = deleteArchivedReport(*DM, id, pNomePDF);
        // A missing record is announced; the lambda still returns normally, so the list is
        // reloaded below.
        if (!deletion.found) {
            Messages::instance().information(QStringLiteral("Item não encontrado"));
            return;
        }
        // A file that is missing or could not be removed is reported, but the record's deletion is
        // still announced as a success.
        if (deletion.file == ReportFileFate::Missing)
            Messages::instance().information(QStringLiteral("Arquivo não encontrado: ") +
                                             QDir::toNativeSeparators(deletion.fileName));
        else if (deletion.file == ReportFileFate::NotDeleted)
            Messages::instance().information(QStringLiteral("Não foi possível excluir o arquivo."));
        Messages::instance().information(QStringLiteral("Item Excluído com sucesso ! "));
    });
    // Only a failure inside guarded skips the reload.
    if (!done)
        return;
    BTdetalheClick();
    ListView1->setViewStyle(ListView::ViewStyle::List);
    BTexcluir->setEnabled(false);
}

void TF_VisualizaPDF::BTsairClick() {
    close();
}
