#include "renvio/TF_Atualizador.h"

#include "platform/Application.h"
#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/FormActivation.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/VersionInfo.h"
#include "platform/WindowFrame.h"
#include "renvio/Products.h"
#include "renvio/Versions.h"
#include "renvio/package/Package.h"
#include "renvio/upgrade/IniMerge.h"
#include "renvio/upgrade/Probe.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

using namespace std::chrono_literals;

TF_Atualizador* F_Atualizador = nullptr;

namespace {

int& pausePercent() {
    static int percent = 100;
    return percent;
}

QPlainTextEdit* reportList(QWidget* parent, const QString& name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setEnabled(false);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

QPushButton* stepButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->hide();
    return button;
}

QTimer* stepTimer(QObject* parent, const QString& name) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(std::chrono::milliseconds(1000) * pausePercent() / 100);
    timer->setSingleShot(false);
    return timer;
}

} // namespace

void TF_Atualizador::setPausePercent(int percent) {
    pausePercent() = qMax(0, percent);
}

TF_Atualizador::TF_Atualizador(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("F_Atualizador"));
    setWindowTitle(QStringLiteral("Atualizações"));
    frame::setTitleBar(this, frame::TitleButtons::None, Qt::Tool);
    setFixedSize(812, 714);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PNtop = new QLabel(QStringLiteral("Verificando atualizações ..."), this);
    PNtop->setObjectName(QStringLiteral("PNtop"));
    PNtop->setFixedHeight(30);
    PNtop->setAlignment(Qt::AlignCenter);
    QFont bold = PNtop->font();
    bold.setBold(true);
    PNtop->setFont(bold);
    PNtop->setStyleSheet(QStringLiteral("color: #808080;"));
    layout->addWidget(PNtop);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabVerificar"));
    PageControl->addTab(page, QStringLiteral("Verificar Sistema e base de dados :"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 8, 8, 8);

    MemoLog = new QPlainTextEdit(page);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    MemoLog->setEnabled(false);
    MemoLog->setFixedHeight(102);
    pageLayout->addWidget(MemoLog);

    Gauge1 = new QProgressBar(page);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    pageLayout->addWidget(Gauge1);

    // The databases: where the upgrade reads from and what it changes.
    auto* databases = new QWidget(page);
    databases->setObjectName(QStringLiteral("PNbancos"));
    auto* grid = new QGridLayout(databases);
    grid->setContentsMargins(0, 4, 0, 4);
    auto* labelOrig = new QLabel(QStringLiteral("Banco Origem"), databases);
    auto* labelDest = new QLabel(QStringLiteral("Banco Destino"), databases);
    ComboBancoOrig = new QComboBox(databases);
    ComboBancoOrig->setObjectName(QStringLiteral("ComboBancoOrig"));
    ComboBancoOrig->addItems(
        {QStringLiteral("BaseOrigemORDIX.mdb"), QStringLiteral("BaseOrigemAulen.mdb"),
         QStringLiteral("BaseOrigemSACR.mdb"), QStringLiteral("BaseOrigemMEI.mdb")});
    ComboBancoOrig->setEnabled(false);
    ComboBancoDest = new QComboBox(databases);
    ComboBancoDest->setObjectName(QStringLiteral("ComboBancoDest"));
    ComboBancoDest->addItems({QStringLiteral("Base.mdb"), QStringLiteral("BD.mdb")});
    ComboBancoDest->setEnabled(false);
    labelOrig->setBuddy(ComboBancoOrig);
    labelDest->setBuddy(ComboBancoDest);
    grid->addWidget(labelOrig, 0, 0);
    grid->addWidget(labelDest, 0, 1);
    grid->addWidget(ComboBancoOrig, 1, 0);
    grid->addWidget(ComboBancoDest, 1, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("Status:"), databases));
    LBitem = new QLabel(databases);
    LBitem->setObjectName(QStringLiteral("LBitem"));
    LBitem->setMinimumWidth(200);
    status->addWidget(LBitem, 1);
    grid->addLayout(status, 2, 0, 1, 2);
    Gauge2 = new QProgressBar(databases);
    Gauge2->setObjectName(QStringLiteral("Gauge2"));
    Gauge2->setRange(0, 100);
    Gauge2->setValue(0);
    Gauge2->hide();
    grid->addWidget(Gauge2, 3, 0, 1, 2);
    pageLayout->addWidget(databases);

    // The upgrade's report: what it analysed, the tables and the fields it added.
    auto* reports = new QWidget(page);
    reports->setObjectName(QStringLiteral("PNrelatorio"));
    auto* reportGrid = new QGridLayout(reports);
    reportGrid->setContentsMargins(0, 0, 0, 0);
    Memo1 = reportList(reports, QStringLiteral("Memo1"));
    Memo2 = reportList(reports, QStringLiteral("Memo2"));
    Memo3 = reportList(reports, QStringLiteral("Memo3"));
    reportGrid->addWidget(new QLabel(QStringLiteral("Servidor > Analise de Tabelas"), reports), 0,
                          0);
    reportGrid->addWidget(Memo1, 1, 0);
    reportGrid->addWidget(new QLabel(QStringLiteral("Cliente > Tabelas criadas :"), reports), 2, 0);
    reportGrid->addWidget(Memo2, 3, 0);
    reportGrid->addWidget(new QLabel(QStringLiteral("Cliente > campos adcionados :"), reports), 4,
                          0);
    reportGrid->addWidget(Memo3, 5, 0);
    pageLayout->addWidget(reports, 1);

    // The product picture and the buttons that carry the steps, which nobody sees.
    auto* bottom = new QWidget(page);
    bottom->setObjectName(QStringLiteral("PNbotoes"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(bottom);
    picture->setObjectName(QStringLiteral("ImgProduto"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    buttons->addWidget(picture);
    buttons->addStretch(1);
    BTatuINIbase = stepButton(bottom, QStringLiteral("BTatuINIbase"),
                              QStringLiteral("1)  Baixar Ini / BaseOrigem"));
    BTAtualizar = stepButton(bottom, QStringLiteral("BTAtualizar"),
                             QStringLiteral(" 2) Atualizar IniVersao / Executavel"));
    BTsincro = stepButton(bottom, QStringLiteral("BTsincro"),
                          QStringLiteral(" 3 ) Atualizar Banco de dados"));
    BTsair = stepButton(bottom, QStringLiteral("BTsair"), QStringLiteral("Sair"));
    BTcopia = stepButton(bottom, QStringLiteral("BTcopia"), QStringLiteral("Copiar"));
    for (QPushButton* button : {BTatuINIbase, BTAtualizar, BTsincro, BTsair, BTcopia})
        buttons->addWidget(button);
    pageLayout->addWidget(bottom);
    connect(BTatuINIbase, &QPushButton::clicked, this, &TF_Atualizador::BTatuINIbaseClick);
    connect(BTAtualizar, &QPushButton::clicked, this, &TF_Atualizador::BTAtualizarClick);
    connect(BTsincro, &QPushButton::clicked, this, &TF_Atualizador::BTsincroClick);
    connect(BTsair, &QPushButton::clicked, this, &TF_Atualizador::BTsairClick);
    connect(BTcopia, &QPushButton::clicked, this, &TF_Atualizador::BTcopiaClick);

    TimeChec = stepTimer(this, QStringLiteral("TimeChec"));
    Timer1 = stepTimer(this, QStringLiteral("Timer1"));
    connect(TimeChec, &QTimer::timeout, this, &TF_Atualizador::TimeChecTimer);
    connect(Timer1, &QTimer::timeout, this, &TF_Atualizador::Timer1Timer);

    editMemo = new QAction(this);
    editMemo->setObjectName(QStringLiteral("editMemo"));
    editMemo->setShortcut(Qt::Key_F4);
    editMemo->setShortcutContext(Qt::WindowShortcut);
    addAction(editMemo);
    connect(editMemo, &QAction::triggered, this, &TF_Atualizador::editMemoExecute);

    frame::centreOn(this, frame::CentreOn::Screen);
    activation_ = new FormActivation(this, [this] { FormActivate(); });

    // FormCreate: the main gauge shows from the start.
    Gauge1->show();
    Gauge1->setValue(0);
}

TF_Atualizador::~TF_Atualizador() {
    programWide_.release();
}

void TF_Atualizador::closeEvent(QCloseEvent* event) {
    // The main window: closing it ends the program.
    event->accept();
    programWide_.release();
    app::terminate();
}

void TF_Atualizador::FormActivate() {
    TimeChec->start();
}

void TF_Atualizador::pause(std::chrono::milliseconds nominal) {
    app::pause(nominal * pausePercent() / 100);
}

void TF_Atualizador::endApplication() {
    TimeChec->stop();
    Timer1->stop();
    app::terminate();
}

void TF_Atualizador::Log(const QString& message) {
    MemoLog->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                             QStringLiteral(" - ") + message);
}

QString TF_Atualizador::LocalizarExeNoDiretorio() {
    const Product* product = ::LocalizarExeNoDiretorio(app::folder());
    NomeExecutavel = product ? product->executable : QString();
    return NomeExecutavel;
}

QString TF_Atualizador::ObterDiretorioFTP(const QString& executable) {
    DiretorioFTP = ::ObterDiretorioFTP(executable);
    return DiretorioFTP;
}

QString TF_Atualizador::ObterVersaoExecutavel(const QString& path) {
    if (path.isEmpty()) {
        Log(QStringLiteral("Erro: Nome do executável não informado."));
        return QStringLiteral("0.0.0.0");
    }
    NomeExecutavel = QFileInfo(path).fileName();
    // An executable without a version block compares as the lowest version.
    const QString version = GetFileVersion(NomeExecutavel);
    return version.isEmpty() ? QStringLiteral("0.0.0.0") : version;
}

QString TF_Atualizador::GetFileVersion(const QString& file) {
    const auto version = readFileVersion(app::path(file));
    return version ? versionText(*version) : QString();
}

QString TF_Atualizador::ObterVersaoFTP() {
    return IniFile(app::path(QStringLiteral("VersaoFTP.ini")))
        .readString(QStringLiteral("VersaoID"), QStringLiteral("Numero"),
                    QStringLiteral("0.0.0.0"));
}

bool TF_Atualizador::VersaoMaior(const QString& servidor, const QString& local) {
    return ::VersaoMaior(servidor, local);
}

void TF_Atualizador::selectOrigin(int index) {
    ComboBancoOrig->setCurrentIndex(index);
    ComboBancoDest->setCurrentIndex(index == 0 ? 0 : 1);
}

void TF_Atualizador::TimeChecTimer() {
    TimeChec->stop();
    Log(QStringLiteral("Verificando se é tabela vinculada..."));
    const Product* product = ::LocalizarExeNoDiretorio(app::folder());
    NomeExecutavel = product ? product->executable : QString();
    PageControl->setCurrentIndex(0);
    if (product) {
        Gauge1->setValue(8);
        selectOrigin(product->originIndex);
    }
    pause(500ms);
    if (app::terminated())
        return;
    Gauge1->setValue(22);
    // Every product but one keeps its data in Base/BD.mdb; a folder without a product is
    // probed there too.
    const QString database =
        app::path(product ? product->productDatabase : QStringLiteral("Base/BD.mdb"));
    const QString probeTable = product ? product->probeTable : productTable().first().probeTable;
    Gauge1->setValue(72);
    const bool linked =
        EhTabelaVinculadaViaVB(app::path(app::executableName(QStringLiteral("CheckLinkedTables"))),
                               database, app::path(QStringLiteral("Tabelas.txt")), probeTable,
                               [this](const QString& line) { Log(line); });
    if (linked) {
        Gauge1->setValue(100);
        const QString message = QStringLiteral("Este banco de dados é vinculado! Não é permitido "
                                               "Alterações!");
        Log(message);
        Messages::instance().information(message);
        endApplication();
        return;
    }
    Log(QStringLiteral("Tabelas são Locais..."));
    Gauge1->setValue(100);
    Log(QStringLiteral("Verificando tipo de sistema.."));
    const Product* found = ::LocalizarExeNoDiretorio(app::folder());
    NomeExecutavel = found ? found->executable : QString();
    if (found)
        selectOrigin(found->originIndex);
    else
        Messages::instance().information(
            QStringLiteral("Não foi possivel localizar o Produto, especifique a aplicação"));
    if (!app::terminated())
        Timer1->start();
}

void TF_Atualizador::Timer1Timer() {
    Timer1->stop();
    BTatuINIbaseClick();
}

void TF_Atualizador::BTatuINIbaseClick() {
    try {
        const Product* product = ::LocalizarExeNoDiretorio(app::folder());
        if (!product) {
            NomeExecutavel.clear();
            Messages::instance().information(
                QStringLiteral("Nenhum dos executáveis foi encontrado no diretório da aplicação."));
            endApplication();
            return;
        }
        NomeExecutavel = product->executable;
        Gauge1->setValue(8);
        DiretorioFTP = updateBaseAddress() + product->serverFolder;
        Log(QStringLiteral("Diretório FTP: ") + DiretorioFTP);
        const QString templateAddress = DiretorioFTP + QLatin1Char('/') + product->settingsTemplate;
        if (product->name == QStringLiteral("Sacrelo"))
            Log(QStringLiteral("caminho FTP: ") + templateAddress);
        const QString templateFile = app::path(product->settingsTemplate);
        package::BaixarArquivoViaHTTP(templateAddress, templateFile);
        const bool changed =
            AtualizarINISeMaior(templateFile, app::path(QStringLiteral("Vizora.ini")), true,
                                [this](const QString& line) { Log(line); });
        Log(changed ? QStringLiteral("Arquivo Vizora atualizado.")
                    : QStringLiteral("Nenhuma alteração necessária."));
        Gauge1->setValue(63);
        Gauge1->setValue(73);
        // The reference database goes into Base/, which the installation made.
        const QString reference = app::path(QStringLiteral("Base/") + product->referenceDatabase);
        if (!QFileInfo(QFileInfo(reference).absolutePath()).isDir())
            throw Error(QStringLiteral("A pasta %1 não existe.")
                            .arg(QDir::toNativeSeparators(QFileInfo(reference).absolutePath())));
        package::BaixarArquivoViaHTTP(DiretorioFTP + QLatin1Char('/') + product->referenceDatabase,
                                      reference);
        Gauge1->setValue(89);
        pause(500ms);
        if (app::terminated())
            return;
        Gauge1->setValue(100);
    } catch (const std::exception& e) {
        Messages::instance().information(QStringLiteral("Erro ao atualizar INI: ") + errorText(e));
        endApplication();
        return;
    }
    BTAtualizarClick();
}

void TF_Atualizador::BTAtualizarClick() {
    AtualizarSistema();
}

void TF_Atualizador::AtualizarSistema() {
    try {
        PNtop->setText(QStringLiteral("Atualizando Banco de Dados"));
        Gauge1->setValue(5);
        ExecutavelChamador = LocalizarExeNoDiretorio();
        Gauge1->setValue(8);
        if (ExecutavelChamador.isEmpty()) {
            Log(QStringLiteral("Erro: Nenhum executável chamador identificado."));
            return;
        }
        DiretorioFTP = updateBaseAddress() + ObterDiretorioFTP(ExecutavelChamador);
        Log(QStringLiteral("Diretório FTP: ") + DiretorioFTP);
        Gauge1->setValue(15);
        const QString local = ObterVersaoExecutavel(app::path(ExecutavelChamador));
        Log(QStringLiteral("Versão atual do sistema: ") + local);
        Gauge1->setValue(19);
        Gauge1->setValue(23);
        package::BaixarArquivoViaHTTP(DiretorioFTP + QStringLiteral("/VersaoFTP.ini"),
                                      app::path(QStringLiteral("VersaoFTP.ini")));
        Gauge1->setValue(32);
        const QString servidor = ObterVersaoFTP();
        Log(QStringLiteral("Versão disponível no servidor: ") + servidor);
        Gauge1->setValue(47);
        if (VersaoMaior(servidor, local)) {
            Log(QStringLiteral("Nova versão disponível: ") + servidor);
            CriarBackup();
            Gauge1->setValue(69);
            Gauge1->setValue(73);
            package::BaixarArquivoViaHTTP(DiretorioFTP + QStringLiteral("/Atualizacao.rar"),
                                          app::path(QStringLiteral("Atualizacao.rar")));
            Gauge1->setValue(85);
            const bool unpacked = DescompactarAtualizacao();
            Gauge1->setValue(93);
            pause(1000ms);
            if (unpacked) {
                BTcopiaClick();
                Gauge1->setValue(97);
                Gauge1->setValue(100);
                Log(QStringLiteral("Descompactação concluída.."));
                pause(1000ms);
                SubstituirExecutavel();
                Log(QStringLiteral("Substituindo executável.."));
            } else {
                // A package that did not unpack whole installs nothing.
                Log(QStringLiteral("O pacote não foi instalado: o executável atual foi mantido."));
                Gauge1->setValue(100);
                pause(1000ms);
            }
            pause(1000ms);
            Gauge1->hide();
            pause(9000ms);
            if (app::terminated())
                return;
            Log(QStringLiteral("Atualizando Banco de dados.."));
            VerificarBanco();
        } else {
            Gauge1->setValue(100);
            Log(QStringLiteral("Nenhuma atualização necessária."));
            PNtop->setText(QStringLiteral("Atualizado"));
            pause(0ms);
            pause(1000ms);
            Gauge1->hide();
            pause(0ms);
            pause(9000ms);
            if (app::terminated())
                return;
            close();
        }
    } catch (const std::exception& e) {
        Log(QStringLiteral("Erro ao atualizar o sistema: ") + errorClassName(e) +
            QStringLiteral(" - ") + errorText(e));
        Messages::instance().information(
            QStringLiteral("Ocorreu um erro durante a atualização. Verifique o LOG."));
    }
}

void TF_Atualizador::CriarBackup() {
    package::CriarBackup(app::folder(), NomeExecutavel, [this](const QString& l) { Log(l); });
}

bool TF_Atualizador::DescompactarAtualizacao() {
    return package::DescompactarAtualizacao(app::folder(), NomeExecutavel,
                                            [this](const QString& l) { Log(l); });
}

void TF_Atualizador::BTcopiaClick() {
    package::copyUnpackedFiles(app::folder(), [this](const QString& l) { Log(l); });
}

void TF_Atualizador::SubstituirExecutavel() {
    package::InstallNames names;
    if (package::installNames(NomeExecutavel, names))
        pause(2000ms);
    const package::Replacement result =
        package::SubstituirExecutavel(app::folder(), NomeExecutavel);
    if (result.outcome == package::Replacement::UnknownProduct)
        Messages::instance().information(result.message);
    else if (result.outcome != package::Replacement::Replaced)
        Messages::instance().error(result.message, QStringLiteral("Erro"));
}

void TF_Atualizador::BTsincroClick() {
    VerificarBanco();
}

void TF_Atualizador::VerificarBanco() {
    Memo1->clear();
    Memo2->clear();
    Memo3->clear();
    LBitem->clear();
    Gauge2->setValue(0);
    Gauge2->show();

    QProcess process;
    process.setProgram(app::path(app::executableName(QStringLiteral("AtualizarCampos"))));
    process.setArguments({app::path(QStringLiteral("Base/") + ComboBancoOrig->currentText()),
                          app::path(QStringLiteral("Base/") + ComboBancoDest->currentText())});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The report is read line by line as it comes, however the program cuts its writes.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString pending; // the start of a line whose end has not come yet
    const auto fileLines = [&](bool ended) {
        pending += decoder.decode(process.readAll());
        QStringList lines = pending.split(QLatin1Char('\n'));
        pending = ended ? QString() : lines.takeLast();
        for (QString& line : lines) {
            line.remove(QLatin1Char('\r'));
            if (line.isEmpty())
                continue;
            LBitem->setText(line);
            LBitem->repaint();
            ProcessarLinha(line);
        }
    };
    connect(&process, &QProcess::readyRead, this, [&] { fileLines(false); });
    if (!runWhilePainting(process))
        throw Error(QStringLiteral("Falha ao executar %1: %2")
                        .arg(QDir::toNativeSeparators(process.program()), process.errorString()));
    fileLines(true);

    Log(QStringLiteral("Atualização concluída!"));
    Gauge2->setValue(Gauge2->maximum());
    pause(500ms);
    Gauge2->hide();
    pause(9000ms);
    if (app::terminated())
        return;
    close();
}

void TF_Atualizador::ProcessarLinha(const QString& line) {
    if (line.startsWith(QLatin1String("Tabela criada:")))
        Memo2->appendPlainText(line);
    else if (line.startsWith(QLatin1String("Campo adicionado:")))
        Memo3->appendPlainText(line);
    else
        Memo1->appendPlainText(line);
    Gauge2->setValue(qMin(Gauge2->value() + 1, Gauge2->maximum()));
}

void TF_Atualizador::BTsairClick() {
    close();
}

void TF_Atualizador::editMemoExecute() {
    MemoLog->setEnabled(true);
}
