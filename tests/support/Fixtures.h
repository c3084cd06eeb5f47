#pragma once

// Data that tests, benchmarks and probes put into a program folder's database. It needs only the
// program's core library, so that every executable that links it can use it.

#include "platform/Clock.h"
#include "rendalo/data/Money.h"
#include "rendalo/revenue/Posting.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class TDM;

namespace fixtures {

// An amount as a person types it ("64.800,00"); a text that is no amount ends the run.
inline Money money(const QString& text) {
    const std::optional<Money> m = Money::parse(text);
    if (!m)
        qFatal("not an amount: %s", qPrintable(text));
    return *m;
}

// One revenue posting of an activity in a month, as the entry window hands it to the posting
// service: no amounts until given, the captions "com documento fiscal" and "sem documento
// fiscal", no company, and today as its day (the entry window's), unless told otherwise.
class Revenue {
public:
    Revenue(int activity, const QString& periodo, int ano) {
        entry_.activity = activity;
        entry_.periodo = periodo;
        entry_.ano = ano;
        entry_.withCaption = QStringLiteral("com documento fiscal");
        entry_.withoutCaption = QStringLiteral("sem documento fiscal");
        entry_.day = Clock::today();
    }

    // The amount with a fiscal document (the activity's second line).
    Revenue& with(const Money& amount) {
        entry_.withDocument = amount;
        return *this;
    }
    // The amount without one (the first line).
    Revenue& without(const Money& amount) {
        entry_.withoutDocument = amount;
        return *this;
    }
    Revenue& captions(const QString& with, const QString& without) {
        entry_.withCaption = with;
        entry_.withoutCaption = without;
        return *this;
    }
    Revenue& company(const QString& empresa, const QString& cnpj = {}) {
        entry_.empresa = empresa;
        entry_.cnpj = cnpj;
        return *this;
    }
    Revenue& day(const QDate& day) {
        entry_.day = day;
        return *this;
    }
    // The purchase invoice a commerce posting names.
    Revenue& invoice(const QString& numeroNF) {
        entry_.numeroNF = numeroNF;
        return *this;
    }

    const RevenueEntry& entry() const { return entry_; }

    // Posts it the way Salvar does, through the program's posting service; returns the posting
    // number. Throws what the service throws.
    qint64 post(TDM& dm) const { return postRevenueEntry(dm, entry_); }

private:
    RevenueEntry entry_;
};

// A row of a table without a service of its own, written straight into a database file: the
// columns given, in order; every other column stays empty (NULL), as in rows older versions left.
class Row {
public:
    explicit Row(const QString& table) : table_(table) {}
    void set(const QString& column, const QVariant& value) { columns_.append({column, value}); }
    // Writes the row. Throws DbError.
    void add(const QString& databaseFile) const;

private:
    QString table_;
    QList<QPair<QString, QVariant>> columns_;
};

// A purchase invoice as the invoice register keeps it, with its number only until told more.
class Invoice {
public:
    explicit Invoice(const QString& numero) { row_.set(QStringLiteral("NUMERO_NF"), numero); }
    Invoice& supplier(const QString& fornecedor) {
        row_.set(QStringLiteral("FORNECEDOR"), fornecedor);
        return *this;
    }
    Invoice& amount(const Money& valor) {
        row_.set(QStringLiteral("VALOR"), valor.units());
        return *this;
    }
    Invoice& date(const QDate& data) {
        row_.set(QStringLiteral("DATA"), data.toString(Qt::ISODate));
        return *this;
    }
    Invoice& month(const QString& periodo, int ano) {
        row_.set(QStringLiteral("PERIODO"), periodo);
        row_.set(QStringLiteral("ANO"), ano);
        return *this;
    }
    // "entrada" or "saida", and "venda" or "serviço".
    Invoice& kind(const QString& tipo, const QString& vendaServ) {
        row_.set(QStringLiteral("TIPO"), tipo);
        row_.set(QStringLiteral("VENDA_SERV"), vendaServ);
        return *this;
    }
    // The name of its copy under DOC/NF_Compras.
    Invoice& file(const QString& nomeArq) {
        row_.set(QStringLiteral("NOME_ARQ"), nomeArq);
        return *this;
    }
    void add(const QString& databaseFile) const { row_.add(databaseFile); }

private:
    Row row_{QStringLiteral("TB_MEI_NFS")};
};

// The archive's row of an issued month report, with its month only until told more.
class MonthReport {
public:
    MonthReport(const QString& periodo, int ano) {
        row_.set(QStringLiteral("PERIODO"), periodo);
        row_.set(QStringLiteral("ANO"), ano);
    }
    MonthReport& number(int id) {
        row_.set(QStringLiteral("ID"), id);
        return *this;
    }
    MonthReport& amount(const Money& valor) {
        row_.set(QStringLiteral("VALOR"), valor.units());
        return *this;
    }
    MonthReport& issued(const QDate& data) {
        row_.set(QStringLiteral("DATA"), data.toString(Qt::ISODate));
        return *this;
    }
    void add(const QString& databaseFile) const { row_.add(databaseFile); }

private:
    Row row_{QStringLiteral("TB_MEI_RELATORIO")};
};

// Years of bookkeeping written straight into a database file in one transaction, as the
// benchmarks need it: the summary rows of `postings` postings numbered from 1, spread evenly over
// the companies, the twelve months and `years` years from `firstYear`, with amounts of their own
// (the same at every run, so that two files filled alike hold the same rows); a month report for
// every month of those years when asked; `invoices` purchase invoices. Throws DbError.
struct Bookkeeping {
    int postings = 100000;
    int firstYear = 2015;
    int years = 10;
    bool monthReports = false;
    int invoices = 0;

    // The companies the postings are spread over, in turn.
    static const QStringList& companies();
};

void fillBookkeeping(const QString& databaseFile, const Bookkeeping& what = {});

} // namespace fixtures
