#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TDM;

// The invoice register's data. Lists go through the data module's list query QRcompras, so that
// the grids bound to it show them; the invoice being written is the current row of TBcompras, to
// which the register's fields are bound. Every function throws what the database throws.

// One kind of invoice and the texts stored for it.
struct InvoiceKind {
    QString name;      // "compra", "venda" or "serviço"
    QString tipo;      // TIPO
    QString vendaServ; // VENDA_SERV
};
const QList<InvoiceKind>& invoiceKinds();
// The kind of that name; null for any other text.
const InvoiceKind* invoiceKindNamed(const QString& name);
// The kind a stored invoice belongs to; null for an unknown pair.
const InvoiceKind* invoiceKindOf(const QString& tipo, const QString& vendaServ);

// Opens the list query on the statement it holds.
void openInvoiceList(TDM& dm);
// The register's search: the invoices whose number contains the text (without regard to case,
// the text taken literally), or, for an empty text, every invoice by supplier name.
void searchInvoices(TDM& dm, const QString& number);
// Every invoice, in table order; returns the supplier of each (a supplier once per invoice).
QStringList invoiceSuppliers(TDM& dm);
// The invoices of a supplier (exactly that name); returns their numbers.
QStringList invoiceNumbersOf(TDM& dm, const QString& supplier);
// The invoices of exactly that number, whatever their supplier.
void findInvoicesNumbered(TDM& dm, const QString& number);

// The number of the list's current invoice; empty when the list is closed or empty.
QString listedInvoiceNumber(TDM& dm);
// Deletes the list's current invoice and reads the list again. The row being written leaves it
// when it was that invoice, so that nothing writes to a deleted row. Its document stays.
void deleteListedInvoice(TDM& dm);

// Puts the row being written on the list's current invoice.
void selectListedInvoice(TDM& dm);
// Starts a new invoice of the kind (TIPO and VENDA_SERV set).
void newInvoice(TDM& dm, const InvoiceKind& kind);

// An invoice opened for a change.
struct InvoiceChange {
    // The kind: the stored invoice's own, or for an unknown pair the kind last used (null when
    // there is none).
    const InvoiceKind* kind = nullptr;
    QDate date; // its stored date; invalid when it has none
};
// Opens the selected invoice for a change. When a kind is known, TIPO and VENDA_SERV are written
// with its texts; otherwise they are left as stored.
InvoiceChange changeInvoice(TDM& dm, const QString& lastKind);

// The invoice's date: DATA, the month's name (PERIODO) and the year (ANO). Nothing happens when
// no invoice is being written.
void setInvoiceDate(TDM& dm, const QDate& date);
// The file name of the invoice's document copy, without folder (NOME_ARQ).
void setInvoiceDocument(TDM& dm, const QString& fileName);
// Stores the invoice being written, new or changed.
void storeInvoice(TDM& dm);
// Reads the row being written and the list again from the database.
void reloadInvoices(TDM& dm);
// Drops what was written and not stored.
void cancelInvoice(TDM& dm);

// Where documents attached this year go: the program's folder, DOC/NF_Compras/ and the current
// year, with a final separator. The folder is created (with its parents) when missing.
QString invoiceDocumentFolder();
// Copies the document over the target in one step: an earlier copy stays whole until the new one
// is complete, also when the source is that very copy. False when it could not be copied.
bool copyInvoiceDocument(const QString& source, const QString& target);
