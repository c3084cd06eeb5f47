/*
 * Writes revenue postings as pairs of rows: a summary row in TB_MEI_RECEITAS and a detail row in
 * the activity's table, joined by ID_TRANS. A new entry adds both rows; a correction stores the
 * detail row and rewrites the summary row with an UPDATE; a deletion removes the summary row that
 * QRlocate stands on. Writes run in one transaction on dm.Con, and after a failure the datasets
 * involved are read again so that they hold only what is stored. Amounts are checked against
 * kMaximumAmount before any write.
 */
#include "rendalo/revenue/Posting.h"

#include "platform/Error.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Helpers.h"

namespace {
const QString kBoth = QStringLiteral("LANÇAMENTOS COM E SEM NF");

// After a failed transaction the snapshots may hold rows that were never stored.
void reread(Dataset* dataset) {
    // A dataset that was never opened holds nothing to drop.
    if (!dataset->isActive())
        return;
    dataset->cancel();
    dataset->refresh();
}
} // namespace

QString amountLimitMessage() {
    return QStringLiteral("O valor máximo de um lançamento é R$ %1.")
        .arg(kMaximumAmount.format(QStringLiteral("###,###,###0.00")));
}

void requireWithinLimit(const Money& amount) {
    // The bound applies in both directions; for example, 999.999.999,99 passes and one cent more
    // is refused.
    if (amount > kMaximumAmount || amount < -kMaximumAmount)
        throw Error(amountLimitMessage());
}

const Activity& activityOf(int page) {
    // Indexed by page minus one; each entry names the detail table, the three summary columns and
    // the alias of the monthly sum.
    static const Activity activities[] = {
        {1, QStringLiteral("TB_MEI_COMERCIO"), QStringLiteral("COM_VAL_CNF"),
         QStringLiteral("COM_VAL_SNF"), QStringLiteral("COM_TOTAL"),
         QStringLiteral("SomaDeTOTALcom")},
        {2, QStringLiteral("TB_MEI_INDUSTRIA"), QStringLiteral("IND_VAL_CNF"),
         QStringLiteral("IND_VAL_SNF"), QStringLiteral("IND_TOTAL"),
         QStringLiteral("SomaDeTOTALind")},
        {3, QStringLiteral("TB_MEI_SERVICO"), QStringLiteral("SER_VAL_CNF"),
         QStringLiteral("SER_VAL_SNF"), QStringLiteral("SERV_TOTAL"),
         QStringLiteral("SomaDeTOTALserv")},
    };
    if (page < 1 || page > 3)
        throw Error(QStringLiteral("Atividade desconhecida: %1").arg(page));
    return activities[page - 1];
}

QString tipoLanc(const Money& withDocument, const Money& withoutDocument,
                 const QString& withCaption, const QString& withoutCaption) {
    // Zero counts as not given: amounts of 100,00 and 0,00 give the caption of the line with a
    // fiscal document, and two zeros give the caption of the line without one.
    if (!withDocument.isZero() && !withoutDocument.isZero())
        return kBoth;
    return withDocument.isZero() ? withoutCaption : withCaption;
}

// Any number other than 1 or 2 falls to services, which is why callers check the activity with
// activityOf first.
static Dataset* detailDataset(TDM& dm, int activity) {
    switch (activity) {
    case 1:
        return dm.QRcomercio;
    case 2:
        return dm.QRindustria;
    default:
        return dm.QRservico;
    }
}

qint64 postRevenueEntry(TDM& dm, const RevenueEntry& e) {
    activityOf(e.activity); // refuses an unknown activity before anything is written
    Dataset* summary = dm.TBmeiReceitas;
    Dataset* detail = detailDataset(dm, e.activity);
    requireWithinLimit(e.withDocument);
    requireWithinLimit(e.withoutDocument);
    const Money total = e.withDocument + e.withoutDocument;
    // Checked after each part, because two amounts within the limit can exceed it together, for
    // example 600.000.000,00 twice.
    requireWithinLimit(total);
    try {
        Transaction tx(dm.Con);
        // The number is taken inside the transaction, so a rollback also gives it up.
        const qint64 number = retornaAutoINC(*dm.GLOBAL, QStringLiteral("TB_MEI_RECEITAS"),
                                             QStringLiteral("ID_TRANS"), 1)
                                  .toLongLong();
        if (!summary->isActive())
            summary->openForAppending();
        summary->append();
        summary->setValue(QStringLiteral("ID_TRANS"), number);
        // Every activity's columns are written: the posted one gets the entry's amounts, and the
        // other two get zero.
        for (int other = 1; other <= 3; ++other) {
            const Activity& a = activityOf(other);
            const bool posted = other == e.activity;
            summary->setValue(a.withColumn, QVariant::fromValue(posted ? e.withDocument : Money()));
            summary->setValue(a.withoutColumn,
                              QVariant::fromValue(posted ? e.withoutDocument : Money()));
            summary->setValue(a.totalColumn, QVariant::fromValue(posted ? total : Money()));
        }
        summary->setValue(QStringLiteral("EMPRESA_NOME"), e.empresa);
        summary->setValue(QStringLiteral("RECEITAS_TOTAL"), QVariant::fromValue(total));
        summary->setValue(QStringLiteral("CNPJ"), e.cnpj);
        summary->setValue(QStringLiteral("PERIODO"), e.periodo);
        summary->setValue(QStringLiteral("ANO"), QString::number(e.ano));
        summary->setValue(QStringLiteral("TIPO_LANC"), tipoLanc(e.withDocument, e.withoutDocument,
                                                                e.withCaption, e.withoutCaption));
        summary->post();

        if (!detail->isActive())
            detail->open();
        detail->append();
        detail->setValue(QStringLiteral("ID_TRANS"), number);
        detail->setValue(QStringLiteral("DATA"), e.day);
        detail->setValue(QStringLiteral("DESCRICAO_CNF"), e.withCaption);
        detail->setValue(QStringLiteral("DESCRICAO_SNF"), e.withoutCaption);
        detail->setValue(QStringLiteral("COM_NF_VALOR"), QVariant::fromValue(e.withDocument));
        detail->setValue(QStringLiteral("SEM_NF_VALOR"), QVariant::fromValue(e.withoutDocument));
        detail->setValue(QStringLiteral("TOTAL"), QVariant::fromValue(total));
        detail->setValue(QStringLiteral("PERIODO"), e.periodo);
        detail->setValue(QStringLiteral("ANO"), e.ano);
        detail->setValue(QStringLiteral("OBS"), QString());
        // Only the commerce table receives the invoice number.
        if (e.activity == 1)
            detail->setValue(QStringLiteral("NUMERO_NF"), e.numeroNF);
        detail->post();
        tx.commit();
        return number;
    } catch (...) {
        reread(summary);
        reread(detail);
        throw;
    }
}

void storeCorrection(TDM& dm, Dataset& detail, int activity) {
    const Activity& a = activityOf(activity);
    // Read from the pending row: a refused amount leaves it in edit mode, as the user left it.
    const Money with = detail.asMoney(QStringLiteral("COM_NF_VALOR"));
    const Money without = detail.asMoney(QStringLiteral("SEM_NF_VALOR"));
    const Money total = detail.asMoney(QStringLiteral("TOTAL"));
    for (const Money& amount : {with, without, total})
        requireWithinLimit(amount);
    try {
        Transaction tx(dm.Con);
        detail.post();
        const QVariant number = detail.value(QStringLiteral("ID_TRANS"));
        // Left as the column's own name, TIPO_LANC = TIPO_LANC keeps the stored description when
        // both amounts are zero; otherwise the :tipo parameter sets a new one from tipoLanc.
        QString description = QStringLiteral("TIPO_LANC");
        QVariantMap params = {
            {QStringLiteral("with"), with.units()},
            {QStringLiteral("without"), without.units()},
            {QStringLiteral("total"), total.units()},
            {QStringLiteral("periodo"), detail.asString(QStringLiteral("PERIODO"))},
            {QStringLiteral("ano"), detail.asString(QStringLiteral("ANO"))},
            {QStringLiteral("number"), number}};
        if (!with.isZero() || !without.isZero()) {
            description = QStringLiteral(":tipo");
            params.insert(QStringLiteral("tipo"),
                          tipoLanc(with, without, detail.asString(QStringLiteral("DESCRICAO_CNF")),
                                   detail.asString(QStringLiteral("DESCRICAO_SNF"))));
        }
        // Only the corrected activity's three columns are set; the other activities' columns of
        // the summary row keep their stored values.
        dm.Con.exec(
            QStringLiteral("UPDATE TB_MEI_RECEITAS SET %1 = :with, %2 = :without, %3 = :total, "
                           "RECEITAS_TOTAL = :total, TIPO_LANC = %4, PERIODO = :periodo, "
                           "ANO = :ano WHERE ID_TRANS = :number")
                .arg(a.withColumn, a.withoutColumn, a.totalColumn, description),
            params);
        tx.commit();
    } catch (...) {
        // Reopening rereads the detail rows from the database, so the grid no longer shows a
        // change that was not stored.
        detail.close();
        detail.open();
        throw;
    }
}

bool selectPostingForDeletion(TDM& dm, const QString& idTrans) {
    Dataset* locate = dm.QRlocate;
    locate->close();
    locate->setSql(
        QStringLiteral(" select * from TB_MEI_RECEITAS WHERE TB_MEI_RECEITAS.ID_TRANS=:pCod"));
    locate->setParam(QStringLiteral("pCod"), idTrans);
    locate->open();
    // Also false when the text matches no posting.
    return !locate->isEmpty();
}

void deleteSelectedPosting(TDM& dm) {
    dm.QRlocate->deleteCurrent();
    // The three lists are reread so that they stop showing the deleted posting.
    for (Dataset* d : {dm.QRcomercio, dm.QRindustria, dm.QRservico}) {
        d->close();
        d->open();
    }
}
