/*
 * Writes test data into a database file. Row::add turns its column list into one INSERT with a
 * named placeholder per column. fillBookkeeping fills revenue summary rows in one transaction
 * through a single prepared statement, then month reports when asked and numbered invoices.
 * Amounts come from a generator with a fixed seed, so two files filled with the same Bookkeeping
 * hold the same rows.
 */
#include "tests/support/Fixtures.h"

#include "rendalo/data/Database.h"
#include "rendalo/shell/Helpers.h"

#include <QSqlError>
#include <QSqlQuery>

#include <random>

namespace fixtures {

namespace {

// A realistic amount in ten-thousandths of a real: mostly zero for an activity the company does
// not have, otherwise between 20,00 and 4.800,00 with cents.
qint64 amount(std::mt19937& random, int percentWithValue) {
    // A draw from 1 to 100 gives a value only when it is at most percentWithValue, so 60 gives an
    // amount in about 60% of calls.
    std::uniform_int_distribution<int> percent(1, 100);
    if (percent(random) > percentWithValue)
        return 0;
    // Cents from 2000 to 480000 (20,00 to 4.800,00), times 100 to give ten-thousandths.
    std::uniform_int_distribution<qint64> cents(2000, 480000);
    return cents(random) * 100;
}

} // namespace

void Row::add(const QString& databaseFile) const {
    QStringList names, placeholders;
    QVariantMap values;
    for (const auto& [column, value] : columns_) {
        names << column;
        placeholders << QLatin1Char(':') + column;
        values.insert(column, value);
    }
    Database db;
    db.open(databaseFile);
    db.exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table_, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
        values);
}

const QStringList& Bookkeeping::companies() {
    static const QStringList names = {
        QStringLiteral("PADARIA BOM GOSTO"), QStringLiteral("OFICINA SÃO JORGE"),
        QStringLiteral("ATELIÊ DA ANA"),     QStringLiteral("MERCEARIA DO BAIRRO"),
        QStringLiteral("JOÃO ELETRICISTA"),  QStringLiteral("DOCES DA VOVÓ")};
    return names;
}

void fillBookkeeping(const QString& databaseFile, const Bookkeeping& what) {
    Database db;
    db.open(databaseFile);
    // The fixed seed repeats the sequence; since each posting draws six amounts in a fixed order,
    // a change in the draws shifts every later row.
    std::mt19937 random(20240315);
    const QStringList& months = nomesDosMeses();
    const QStringList& companies = Bookkeeping::companies();
    const auto companyCount = static_cast<int>(companies.size());
    Transaction transaction(db);
    // One statement prepared once: a hundred thousand rows take a second, not a minute.
    QSqlQuery insert(db.handle());
    insert.prepare(QStringLiteral(
        "INSERT INTO TB_MEI_RECEITAS (ID_TRANS, COM_VAL_CNF, COM_VAL_SNF, IND_VAL_CNF, "
        "IND_VAL_SNF, SER_VAL_CNF, SER_VAL_SNF, COM_TOTAL, IND_TOTAL, SERV_TOTAL, EMPRESA_NOME, "
        "RECEITAS_TOTAL, CNPJ, PERIODO, ANO, TIPO_LANC, TIPO_LANC_COD) VALUES (?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < what.postings; ++i) {
        // With six companies, postings 0 to 5 fall in the first month of firstYear, posting 6 goes
        // back to company 0 in month 1, and posting 72 starts firstYear + 1; after years × 72
        // postings the years start over.
        const int company = i % companyCount;
        const int month = (i / companyCount) % 12;
        const int year = what.firstYear + (i / (companyCount * 12)) % what.years;
        const qint64 comCnf = amount(random, 60), comSnf = amount(random, 30);
        const qint64 indCnf = amount(random, 15), indSnf = amount(random, 10);
        const qint64 serCnf = amount(random, 50), serSnf = amount(random, 25);
        const QVariantList values{
            i + 1,
            comCnf,
            comSnf,
            indCnf,
            indSnf,
            serCnf,
            serSnf,
            comCnf + comSnf,
            indCnf + indSnf,
            serCnf + serSnf,
            companies[company],
            comCnf + comSnf + indCnf + indSnf + serCnf + serSnf,
            QStringLiteral("12.345.678/0001-%1").arg(company, 2, 10, QLatin1Char('0')),
            months[month],
            QString::number(year),
            QStringLiteral("Receita bruta mensal"),
            QStringLiteral("RB")};
        for (int v = 0; v < values.size(); ++v)
            insert.bindValue(v, values[v]);
        // The first row that fails throws, and the commit is never reached.
        if (!insert.exec())
            throw DbError(insert.lastError().text(), insert.lastQuery());
    }
    // One report per month of each year, all dated 10 January of that year.
    if (what.monthReports)
        for (int year = what.firstYear; year < what.firstYear + what.years; ++year)
            for (const QString& month : months)
                db.exec(QStringLiteral("INSERT INTO TB_MEI_RELATORIO (PERIODO, ANO, VALOR, DATA) "
                                       "VALUES (:p, :a, 123450000, '%1-01-10')")
                            .arg(year),
                        {{QStringLiteral("p"), month}, {QStringLiteral("a"), year}});
    // Invoices are numbered 1 to invoices as text and share every other field.
    for (int i = 0; i < what.invoices; ++i)
        db.exec(QStringLiteral("INSERT INTO TB_MEI_NFS (NUMERO_NF, FORNECEDOR, VALOR, DATA, ANO, "
                               "PERIODO) VALUES (:n, 'FORNECEDOR', 150000, '2020-05-05', 2020, "
                               "'MAIO')"),
                {{QStringLiteral("n"), QString::number(i + 1)}});
    transaction.commit();
}

} // namespace fixtures
