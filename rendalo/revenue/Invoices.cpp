/*
 * Keeps the data module's two purchase-invoice datasets in step. QRcompras is the shared list
 * query: openList reloads it with new SQL for every search or lookup, so each call replaces what
 * any window bound to it shows. TBcompras holds the single invoice being edited. newInvoice or
 * changeInvoice begins an edit, setInvoiceDate and setInvoiceDocument fill it in, and storeInvoice
 * or cancelInvoice ends it. The three invoice kinds map a user-facing name to the stored pair of
 * TIPO and VENDA_SERV.
 */
#include "rendalo/revenue/Invoices.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Helpers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

const QList<InvoiceKind>& invoiceKinds() {
    // Each entry is a name, a TIPO and a VENDA_SERV, in that order. The list is static, so the
    // pointers the lookups return stay valid for the whole run.
    static const QList<InvoiceKind> list = {
        {QStringLiteral("compra"), QStringLiteral("entrada"), QStringLiteral("venda")},
        {QStringLiteral("venda"), QStringLiteral("saida"), QStringLiteral("venda")},
        {QStringLiteral("serviço"), QStringLiteral("saida"), QStringLiteral("serviço")},
    };
    return list;
}

const InvoiceKind* invoiceKindNamed(const QString& name) {
    for (const InvoiceKind& k : invoiceKinds())
        if (k.name == name)
            return &k;
    return nullptr;
}

// The match must be on both fields. A pair outside the table gives null.
const InvoiceKind* invoiceKindOf(const QString& tipo, const QString& vendaServ) {
    for (const InvoiceKind& k : invoiceKinds())
        if (k.tipo == tipo && k.vendaServ == vendaServ)
            return &k;
    return nullptr;
}

namespace {
// One column of every row of the list.
QStringList column(const Dataset& list, const QString& field) {
    QStringList values;
    for (int row = 0; row < list.recordCount(); ++row)
        values << list.valueAt(row, field).toString();
    return values;
}

void openList(TDM& dm, const QString& sql, const QString& param = {}, const QVariant& value = {}) {
    Dataset* list = dm.QRcompras;
    list->close();
    // The query is closed before its SQL changes; only one parameter can be bound.
    list->setSql(sql);
    if (!param.isEmpty())
        list->setParam(param, value);
    list->open();
}
} // namespace

void openInvoiceList(TDM& dm) {
    dm.QRcompras->open();
}

void searchInvoices(TDM& dm, const QString& number) {
    if (number.isEmpty())
        openList(dm, QStringLiteral(" SELECT * from TB_MEI_NFS  ORDER BY FORNECEDOR ASC "));
    else
        openList(
            dm,
            QStringLiteral(" Select * from TB_MEI_NFS  WHERE TB_MEI_NFS.NUMERO_NF LIKE :pNome "),
            QStringLiteral("pNome"), QString(QLatin1Char('%') + number + QLatin1Char('%')));
}

QStringList invoiceSuppliers(TDM& dm) {
    openList(dm, QStringLiteral("select * from TB_MEI_NFS"));
    // One entry per invoice row, in the query's order, with repeated suppliers kept.
    return column(*dm.QRcompras, QStringLiteral("FORNECEDOR"));
}

QStringList invoiceNumbersOf(TDM& dm, const QString& supplier) {
    openList(dm, QStringLiteral("select * from TB_MEI_NFS where TB_MEI_NFS.fornecedor = :pCod"),
             QStringLiteral("pCod"), supplier);
    return column(*dm.QRcompras, QStringLiteral("NUMERO_NF"));
}

void findInvoicesNumbered(TDM& dm, const QString& number) {
    openList(dm, QStringLiteral("select * from TB_MEI_NFS where TB_MEI_NFS.NUMERO_NF = :pCod"),
             QStringLiteral("pCod"), number);
}

QString listedInvoiceNumber(TDM& dm) {
    const Dataset* list = dm.QRcompras;
    if (!list->isActive() || list->isEmpty())
        return {};
    return list->asString(QStringLiteral("NUMERO_NF"));
}

void deleteListedInvoice(TDM& dm) {
    Dataset* list = dm.QRcompras;
    // The ID is taken before the row is deleted, because afterwards the current row is a different
    // one.
    const QVariant id =
        list->isActive() && !list->isEmpty() ? list->value(QStringLiteral("ID")) : QVariant();
    list->deleteCurrent();
    list->close();
    list->open();
    // Changing the deleted invoice afterwards would report a save that stored nothing.
    Dataset* invoice = dm.TBcompras;
    // Only closes TBcompras if it sits on the same ID.
    if (invoice->isActive() && !invoice->isEmpty() && invoice->value(QStringLiteral("ID")) == id)
        invoice->close();
}

void selectListedInvoice(TDM& dm) {
    const QVariant id = dm.QRcompras->value(QStringLiteral("ID"));
    Dataset* invoice = dm.TBcompras;
    invoice->close();
    // Reopening reloads TBcompras before it is positioned on the ID of the list's current row.
    invoice->open();
    invoice->locate(QStringLiteral("ID"), id);
}

namespace {
void writeKind(Dataset& invoice, const InvoiceKind& kind) {
    invoice.setValue(QStringLiteral("TIPO"), kind.tipo);
    invoice.setValue(QStringLiteral("VENDA_SERV"), kind.vendaServ);
}
} // namespace

void newInvoice(TDM& dm, const InvoiceKind& kind) {
    Dataset* invoice = dm.TBcompras;
    invoice->open();
    // Leaves a new row pending with its kind set; nothing is stored until storeInvoice, and
    // cancelInvoice discards it.
    invoice->append();
    writeKind(*invoice, kind);
}

InvoiceChange changeInvoice(TDM& dm, const QString& lastKind) {
    Dataset* invoice = dm.TBcompras;
    InvoiceChange change;
    change.kind = invoiceKindOf(invoice->asString(QStringLiteral("TIPO")),
                                invoice->asString(QStringLiteral("VENDA_SERV")));
    // A stored pair that matches no kind falls back to the name of the kind used last; if that
    // fails too, kind stays null and the fields are left as stored.
    if (!change.kind)
        change.kind = invoiceKindNamed(lastKind);
    invoice->edit();
    change.date = invoice->asDate(QStringLiteral("DATA"));
    // Writing the kind back rewrites a row that matched through the fallback with that kind's
    // pair.
    if (change.kind)
        writeKind(*invoice, *change.kind);
    return change;
}

void setInvoiceDate(TDM& dm, const QDate& date) {
    Dataset* invoice = dm.TBcompras;
    // Ignored unless TBcompras is being edited or appended. PERIODO and ANO always follow from the
    // date.
    if (!invoice->isEditing())
        return;
    invoice->setValue(QStringLiteral("DATA"), date);
    invoice->setValue(QStringLiteral("PERIODO"), nomeDoMes(date));
    invoice->setValue(QStringLiteral("ANO"), date.year());
}

void setInvoiceDocument(TDM& dm, const QString& fileName) {
    dm.TBcompras->setValue(QStringLiteral("NOME_ARQ"), fileName);
}

void storeInvoice(TDM& dm) {
    dm.TBcompras->post();
}

void reloadInvoices(TDM& dm) {
    dm.TBcompras->close();
    dm.TBcompras->open();
    dm.QRcompras->close();
    dm.QRcompras->open();
}

void cancelInvoice(TDM& dm) {
    dm.TBcompras->cancel();
}

QString invoiceDocumentFolder() {
    const QString folder =
        app::path(QStringLiteral("DOC/NF_Compras/%1/").arg(Clock::today().year()));
    QDir().mkpath(folder);
    return folder;
}

bool copyInvoiceDocument(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file, so every early return leaves the target untouched.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        // Copies in 1 MiB chunks; a short write counts as a failure.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    if (in.error() != QFileDevice::NoError)
        return false;
    // Only commit puts the copy in place under the target name.
    return out.commit();
}
