// Posting benchmark: the cost of one revenue posting through the same code path as Salvar (the
// posting number allocated, the summary row and the detail row written in one transaction through
// the data module), side by side with a bare SQLite transaction of the same two inserts on a
// connection with the same durability settings, alternating run by run on the same disk.
//
//   bench-posting [postings]        (default 200 of each)
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Schema.h"
#include "rendalo/revenue/Posting.h"

#include "bench/BenchStats.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;
using bench::percentile;

RevenueEntry entryFor(int i) {
    return fixtures::Revenue(1 + i % 3, QStringLiteral("MARÇO"), 2024)
        .with(Money::fromCents(12345 + i))
        .without(Money::fromCents(678))
        .captions(QStringLiteral("II – Revenda de mercadorias com documento fiscal emitido"),
                  QStringLiteral(
                      "I – Revenda de mercadorias com dispensa de emissão de documento fiscal "))
        .company(QStringLiteral("PADARIA BOM GOSTO"), QStringLiteral("12.345.678/0001-90"))
        .day(QDate(2024, 3, 15))
        .entry();
}

// The same two rows, written by hand: the number, a summary insert and a detail insert.
void bareTransaction(Database& db, qint64 number, const RevenueEntry& e) {
    Transaction tx(db);
    const Activity& a = activityOf(e.activity);
    const qint64 total = (e.withDocument + e.withoutDocument).units();
    db.exec(QStringLiteral("INSERT INTO TB_MEI_RECEITAS (ID_TRANS, %1, %2, %3, RECEITAS_TOTAL, "
                           "EMPRESA_NOME, CNPJ, PERIODO, ANO, TIPO_LANC) VALUES (:n, :w, :wo, :t, "
                           ":t, :e, :c, :p, :a, :tl)")
                .arg(a.withColumn, a.withoutColumn, a.totalColumn),
            {{QStringLiteral("n"), number},
             {QStringLiteral("w"), e.withDocument.units()},
             {QStringLiteral("wo"), e.withoutDocument.units()},
             {QStringLiteral("t"), total},
             {QStringLiteral("e"), e.empresa},
             {QStringLiteral("c"), e.cnpj},
             {QStringLiteral("p"), e.periodo},
             {QStringLiteral("a"), QString::number(e.ano)},
             {QStringLiteral("tl"), QStringLiteral("LANÇAMENTOS COM E SEM NF")}});
    db.exec(QStringLiteral("INSERT INTO %1 (ID_TRANS, DATA, DESCRICAO_CNF, DESCRICAO_SNF, "
                           "COM_NF_VALOR, SEM_NF_VALOR, TOTAL, PERIODO, ANO, OBS) VALUES (:n, :d, "
                           ":dc, :ds, :w, :wo, :t, :p, :a, '')")
                .arg(a.detailTable),
            {{QStringLiteral("n"), number},
             {QStringLiteral("d"), e.day.toString(Qt::ISODate)},
             {QStringLiteral("dc"), e.withCaption},
             {QStringLiteral("ds"), e.withoutCaption},
             {QStringLiteral("w"), e.withDocument.units()},
             {QStringLiteral("wo"), e.withoutDocument.units()},
             {QStringLiteral("t"), total},
             {QStringLiteral("p"), e.periodo},
             {QStringLiteral("a"), e.ano}});
    tx.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int postings = argc > 1 ? std::max(10, atoi(argv[1])) : 200;

    // Two databases side by side on the same disk, made from the same schema.
    QTemporaryDir programDir(QDir::currentPath() + QStringLiteral("/bench-posting-XXXXXX"));
    QTemporaryDir bareDir(QDir::currentPath() + QStringLiteral("/bench-bare-XXXXXX"));
    QDir(programDir.path()).mkpath(QStringLiteral("Base"));
    Schema::instance().createDatabaseFile(programDir.filePath(QStringLiteral("Base/BD.mdb")));
    Schema::instance().createDatabaseFile(bareDir.filePath(QStringLiteral("BD.mdb")));
    app::setFolder(programDir.path());
    IniFile(programDir.filePath(QStringLiteral("BaseServ.ini")))
        .writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), QStringLiteral("servidor"));
    // Years of bookkeeping already in both files.
    const fixtures::Bookkeeping existing;
    for (const QString& file : {programDir.filePath(QStringLiteral("Base/BD.mdb")),
                                bareDir.filePath(QStringLiteral("BD.mdb"))})
        fixtures::fillBookkeeping(file, existing);
    TDM dm;
    if (!dm.Con.isOpen()) {
        std::fprintf(stderr, "não foi possível conectar\n");
        return 1;
    }
    // The entry window has its month's lists open while it posts.
    for (Dataset* list : {dm.QRcomercio, dm.QRindustria, dm.QRservico})
        list->open();
    Database bare;
    bare.open(bareDir.filePath(QStringLiteral("BD.mdb")));

    std::vector<double> program, manual;
    QElapsedTimer timer;
    for (int i = 0; i < postings; ++i) {
        const RevenueEntry e = entryFor(i);
        timer.start();
        postRevenueEntry(dm, e);
        program.push_back(bench::elapsedMs(timer));
        timer.start();
        bareTransaction(bare, existing.postings + i + 1, e);
        manual.push_back(bench::elapsedMs(timer));
    }
    const double ratio = median(program) / median(manual);
    std::printf("%d lançamentos já no banco; primeiro lançamento da sessão: %.3f ms\n",
                existing.postings, program.front());
    std::printf("lançamento pelo programa:   mediana %.3f ms  p90 %.3f ms\n", median(program),
                percentile(program, 0.9));
    std::printf("transação SQLite simples:   mediana %.3f ms  p90 %.3f ms\n", median(manual),
                percentile(manual, 0.9));
    std::printf("razão das medianas: %.2f (meta: no máximo 1,50) %s\n", ratio,
                ratio <= 1.5 ? "ok" : "ACIMA DA META");
    return ratio <= 1.5 ? 0 : 1;
}
