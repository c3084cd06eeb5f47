/*
 * The backup-copies window lists each copy that backup::copies() returns, with its date, size,
 * postings count, last month and a note. Each row keeps the copy's file path in the first column's
 * user role. A copy can be made on request, and the selected copy can be restored over the
 * database. After a copy or a restore the list is rebuilt, selecting the file concerned, and
 * Restaurar is enabled only while a row is selected. Both long operations run under a BusyCursor,
 * which is restored when its scope ends, even on an exception. A restore that leaves the
 * connection closed reports the connection state and ends the program.
 */
#include "rendalo/data/TF_CopiasSeguranca.h"

#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WindowFrame.h"
#include "rendalo/data/Backup.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/FormParts.h"
#include "rendalo/shell/TF_Iniciar.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

TF_CopiasSeguranca* F_CopiasSeguranca = nullptr;

namespace {
// Holds the copy's file path on column 0; copiaSelecionada reads it back.
constexpr int kFileRole = Qt::UserRole;

// A file's size as the list shows it: whole kilobytes up to a megabyte, then megabytes with one
// decimal ("92 KB", "12,3 MB").
QString tamanho(qint64 bytes) {
    const QLocale& locale = br::locale();
    constexpr qint64 kilo = 1024;
    if (bytes < kilo * kilo)
        return locale.toString((bytes + kilo - 1) / kilo) + QStringLiteral(" KB");
    // Example: 12897485 bytes / 1048576 is about 12.30, which the Brazilian locale prints as "12,3
    // MB".
    return locale.toString(static_cast<double>(bytes) / (kilo * kilo), 'f', 1) +
           QStringLiteral(" MB");
}

// The busy cursor while the database is copied or replaced.
class BusyCursor {
public:
    // Sets the wait cursor for as long as the object lives; the destructor undoes exactly one
    // override.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
} // namespace

TF_CopiasSeguranca::TF_CopiasSeguranca(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_CopiasSeguranca"));
    // Closing the window, for example through Sair, also deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cópias de Segurança"));
    frame::setTitleBar(this, frame::TitleButtons::None);
    frame::centreOn(this, frame::CentreOn::MainWindow);
    setFixedSize(720, 440);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    frame::tooltipBackground(this);

    auto* title =
        titleBand(QStringLiteral("Cópias de Segurança"), QStringLiteral("PNtitulo"), this);
    LBpasta = new QLabel(this);
    LBpasta->setObjectName(QStringLiteral("LBpasta"));
    // The "&C" shortcut moves focus to the list through the buddy set below.
    LBpasta->setText(
        QStringLiteral("&Cópias guardadas em %1").arg(QDir::toNativeSeparators(backup::folder())));
    LBpasta->setWordWrap(true);

    LVcopias = new QTreeWidget(this);
    LVcopias->setObjectName(QStringLiteral("LVcopias"));
    LVcopias->setAccessibleName(QStringLiteral("Cópias de segurança"));
    LVcopias->setRootIsDecorated(false);
    LVcopias->setUniformRowHeights(true);
    LVcopias->setSelectionMode(QAbstractItemView::SingleSelection);
    LVcopias->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVcopias->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Tamanho"),
                               QStringLiteral("Lançamentos"), QStringLiteral("Último mês"),
                               QStringLiteral("Observação")});
    // One width for each of the five header columns, in header order.
    const int widths[] = {130, 90, 100, 140, 200};
    for (int i = 0; i < 5; ++i)
        LVcopias->setColumnWidth(i, widths[i]);
    // Size and postings are numbers, so their header cells are right-aligned like the rows.
    LVcopias->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    LVcopias->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    LBpasta->setBuddy(LVcopias);

    BTrestaurar = new QPushButton(QStringLiteral("&Restaurar"), this);
    BTrestaurar->setObjectName(QStringLiteral("BTrestaurar"));
    BTcopiar = new QPushButton(QStringLiteral("&Fazer cópia agora"), this);
    BTcopiar->setObjectName(QStringLiteral("BTcopiar"));
    BTsair = new QPushButton(QStringLiteral("Sa&ir"), this);
    BTsair->setObjectName(QStringLiteral("BTsair"));
    // No button is auto-default, so Enter in the list presses none of them.
    for (QPushButton* b : {BTrestaurar, BTcopiar, BTsair}) {
        b->setAutoDefault(false);
        b->setMinimumSize(130, 32);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BTcopiar);
    buttons->addStretch();
    buttons->addWidget(BTrestaurar);
    buttons->addWidget(BTsair);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 10);
    body->addWidget(LBpasta);
    body->addWidget(LVcopias, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    connect(BTrestaurar, &QPushButton::clicked, this, [this] { BTrestaurarClick(); });
    connect(BTcopiar, &QPushButton::clicked, this, [this] { BTcopiarClick(); });
    connect(BTsair, &QPushButton::clicked, this, [this] { BTsairClick(); });
    // Keeps Restaurar enabled only while a row with a file is selected.
    connect(LVcopias, &QTreeWidget::itemSelectionChanged, this,
            [this] { BTrestaurar->setEnabled(!copiaSelecionada().isEmpty()); });

    // Fills the list while the window is built, selecting the first copy.
    carregaLista();
}

void TF_CopiasSeguranca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list first: the arrows choose a copy, the buttons' letters act on it.
    LVcopias->setFocus();
}

void TF_CopiasSeguranca::carregaLista(const QString& selecionar) {
    LVcopias->clear();
    QTreeWidgetItem* chosen = nullptr;
    const QLocale& locale = br::locale();
    // Every copy is opened to read its contents, so building the list costs one read per copy.
    for (const backup::Copy& copy : backup::copies()) {
        const backup::Contents contents = backup::contentsOf(copy.file);
        QString note;
        // An unreadable copy is still listed, with no postings count. "ilegível" takes precedence
        // over the before-restore note.
        if (!contents.readable)
            note = QStringLiteral("ilegível");
        else if (copy.beforeRestore)
            note = QStringLiteral("antes de uma restauração");
        auto* item = new QTreeWidgetItem(
            LVcopias, {backup::whenText(copy.made), tamanho(copy.size),
                       contents.readable ? locale.toString(contents.postings) : QString(),
                       contents.lastMonth, note});
        item->setData(0, kFileRole, copy.file);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The first row is chosen until a row's file equals selecionar. With no match, the first
        // row stays chosen.
        if (!chosen || copy.file == selecionar)
            chosen = item;
    }
    if (chosen)
        LVcopias->setCurrentItem(chosen);
    // With an empty list nothing is selected, so Restaurar is disabled.
    BTrestaurar->setEnabled(!copiaSelecionada().isEmpty());
}

QString TF_CopiasSeguranca::copiaSelecionada() const {
    const QList<QTreeWidgetItem*> selected = LVcopias->selectedItems();
    // Single selection, so the first selected item is the only one.
    return selected.isEmpty() ? QString() : selected.first()->data(0, kFileRole).toString();
}

void TF_CopiasSeguranca::BTcopiarClick() {
    backup::Outcome outcome;
    {
        // The cursor is restored as soon as the copy ends, before any message box appears.
        const BusyCursor busy;
        outcome = backup::copyNow(DM->Con, Clock::now());
    }
    // The start window, when it exists, is told to show the copies again.
    if (F_Iniciar)
        F_Iniciar->mostraCopias();
    // Selects the new copy when the outcome names its file; otherwise the first row.
    carregaLista(outcome.file);
    // Every state other than Made is reported as a failure, with the outcome's failure text.
    if (outcome.state == backup::Outcome::State::Made)
        Messages::instance().information(
            QStringLiteral("CÓPIA DE SEGURANÇA GRAVADA COM SUCESSO ! "), {},
            QDir::toNativeSeparators(outcome.file));
    else
        Messages::instance().error(QStringLiteral("A CÓPIA DE SEGURANÇA FALHOU ! "), {},
                                   outcome.failure);
}

void TF_CopiasSeguranca::BTrestaurarClick() {
    const QString file = copiaSelecionada();
    if (file.isEmpty())
        return;
    // The date as the list shows it, reused in the question and the messages.
    const QString made = LVcopias->selectedItems().first()->text(0);
    if (!Messages::instance().question(
            QStringLiteral(" DESEJA RESTAURAR A CÓPIA DE %1 ? \nO banco de dados atual será "
                           "substituído por ela; antes, uma cópia dele será guardada.")
                .arg(made)))
        return;
    backup::RestoreOutcome outcome;
    {
        const BusyCursor busy;
        outcome = backup::restore(*DM, file, Clock::now());
    }
    Messages& messages = Messages::instance();
    switch (outcome.state) {
    case backup::RestoreOutcome::State::Restored:
        // On success the list is rebuilt before the message, so it already shows the safety copy.
        carregaLista(file);
        messages.information(QStringLiteral("CÓPIA DE %1 RESTAURADA COM SUCESSO ! ").arg(made), {},
                             QStringLiteral("O banco de dados anterior foi guardado em \"%1\".")
                                 .arg(QDir::toNativeSeparators(outcome.safetyCopy)));
        break;
    case backup::RestoreOutcome::State::Damaged:
        messages.error(QStringLiteral("A CÓPIA ESCOLHIDA ESTÁ DANIFICADA E NÃO FOI RESTAURADA ! "),
                       {}, outcome.detail);
        break;
    case backup::RestoreOutcome::State::InUse:
        messages.warning(QStringLiteral("O BANCO DE DADOS ESTÁ EM USO POR OUTRO PROGRAMA ! A "
                                        "CÓPIA NÃO FOI RESTAURADA. "),
                         {}, outcome.detail);
        break;
    case backup::RestoreOutcome::State::Failed:
        messages.error(QStringLiteral("NÃO FOI POSSÍVEL RESTAURAR A CÓPIA ! "), {}, outcome.detail);
        break;
    }
    // Without its database the program cannot go on: said, and the program ends.
    if (!DM->Con.isOpen()) {
        tellConnectionOutcome(DM->connection());
        // Ends the program only if it is not already ending.
        if (!app::terminated())
            app::terminate();
        return;
    }
    // The other outcomes rebuild the list after their message, keeping the chosen copy selected;
    // Restored was rebuilt above.
    if (outcome.state != backup::RestoreOutcome::State::Restored)
        carregaLista(file);
}

void TF_CopiasSeguranca::BTsairClick() {
    close();
}
