#include "rendalo/reports/RevenueExport.h"

#include "platform/Application.h"
#include "platform/BrFormat.h"
#include "platform/Error.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Helpers.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The summary row's amount columns by activity: with and without a fiscal document.
const char* const kWithColumns[3] = {"COM_VAL_CNF", "IND_VAL_CNF", "SER_VAL_CNF"};
const char* const kWithoutColumns[3] = {"COM_VAL_SNF", "IND_VAL_SNF", "SER_VAL_SNF"};
const char* const kDetailTables[3] = {"TB_MEI_COMERCIO", "TB_MEI_INDUSTRIA", "TB_MEI_SERVICO"};

QString activityName(int activity) {
    switch (activity) {
    case 1:
        return QStringLiteral("Comércio");
    case 2:
        return QStringLiteral("Indústria");
    case 3:
        return QStringLiteral("Serviços");
    default:
        return {};
    }
}

// January to December, then whatever else a row may hold.
QString monthOrder() {
    QString order = QStringLiteral("CASE R.PERIODO");
    const QStringList& months = nomesDosMeses();
    for (int i = 0; i < months.size(); ++i)
        order += QStringLiteral(" WHEN '%1' THEN %2").arg(months[i]).arg(i + 1);
    return order + QStringLiteral(" ELSE 13 END");
}

QString revenueSql(bool oneMonth) {
    QString sql = QStringLiteral("SELECT R.ID_TRANS, R.PERIODO, R.ANO");
    for (int a = 0; a < 3; ++a)
        sql += QStringLiteral(", R.%1, R.%2")
                   .arg(QLatin1String(kWithColumns[a]), QLatin1String(kWithoutColumns[a]));
    sql += QStringLiteral(", D1.ID_TRANS IS NOT NULL, D2.ID_TRANS IS NOT NULL, "
                          "D3.ID_TRANS IS NOT NULL, COALESCE(D1.DATA, D2.DATA, D3.DATA), "
                          "D1.NUMERO_NF, COALESCE(D1.OBS, D2.OBS, D3.OBS) FROM TB_MEI_RECEITAS R");
    for (int a = 0; a < 3; ++a)
        sql += QStringLiteral(" LEFT JOIN %1 D%2 ON D%2.ID_TRANS = R.ID_TRANS")
                   .arg(QLatin1String(kDetailTables[a]))
                   .arg(a + 1);
    sql += QStringLiteral(" WHERE R.ANO = :pAno");
    if (oneMonth)
        sql += QStringLiteral(" AND R.PERIODO = :pPeriodo");
    return sql + QStringLiteral(" ORDER BY ") + monthOrder() + QStringLiteral(", R.ID_TRANS");
}

Money moneyOf(const QVariant& v) {
    return Money::fromUnits(v.isNull() ? 0 : v.toLongLong());
}

// A stored day: ISO text, with or without a time.
QDate dayOf(const QVariant& v) {
    if (v.isNull())
        return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

RevenueExport collect(TDM& dm, const QString& periodo, const QString& anoTexto) {
    RevenueExport result;
    result.periodo = periodo;
    result.ano = anoDoTexto(anoTexto);
    QVariantMap params{{QStringLiteral("pAno"), QString::number(result.ano)}};
    if (!periodo.isEmpty())
        params.insert(QStringLiteral("pPeriodo"), periodo);
    QSqlQuery query = dm.Con.exec(revenueSql(!periodo.isEmpty()), params);
    qint64 previous = -1;
    bool first = true;
    while (query.next()) {
        const qint64 idTrans = query.value(0).toLongLong();
        // A posting whose detail row was doubled is still one posting.
        if (!first && idTrans == previous)
            continue;
        first = false;
        previous = idTrans;
        ExportedRevenue line;
        line.idTrans = idTrans;
        line.periodo = query.value(1).toString();
        line.ano = query.value(2).toString();
        line.data = dayOf(query.value(12));
        line.obs = query.value(14).toString();
        bool any = false;
        for (int a = 0; a < 3; ++a) {
            const Money with = moneyOf(query.value(3 + 2 * a));
            const Money without = moneyOf(query.value(4 + 2 * a));
            const bool hasDetail = query.value(9 + a).toBool();
            if (!hasDetail && with.isZero() && without.isZero())
                continue;
            any = true;
            ExportedRevenue activityLine = line;
            activityLine.activity = a + 1;
            activityLine.withDocument = with;
            activityLine.withoutDocument = without;
            if (a == 0)
                activityLine.numeroNF = query.value(13).toString();
            result.withDocument[a] += with;
            result.withoutDocument[a] += without;
            result.lines.append(activityLine);
        }
        if (!any)
            result.lines.append(line);
    }
    return result;
}

// An amount as spreadsheets read it under Brazilian settings: decimal comma, no thousands
// separator; the centavos always, ten-thousandths only where the amount has them.
QString amountField(const Money& amount) {
    if (amount.units() % 100 == 0)
        return amount.toString();
    return amount.format(QStringLiteral("0.0000;-0.0000"));
}

// A text field. Quoted when it holds a separator, a quote or a line break (quotes doubled); a
// text that a spreadsheet would take for a formula gets an apostrophe in front, so that opening
// the file never runs what somebody typed into a remark.
QString textField(const QString& text) {
    QString field = text;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && formulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    if (field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"')) ||
        field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
        field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

void appendRecord(QString& out, const QStringList& fields) {
    out += fields.join(QLatin1Char(';'));
    out += QStringLiteral("\r\n");
}

QStringList totalsRecord(const QString& caption, const Money& with, const Money& without) {
    return {textField(caption),
            QString(),
            QString(),
            QString(),
            QString(),
            amountField(with),
            amountField(without),
            amountField(with + without),
            QString(),
            QString()};
}

} // namespace

Money RevenueExport::activityTotal(int activity) const {
    return withDocument.at(activity - 1) + withoutDocument.at(activity - 1);
}

Money RevenueExport::total() const {
    return activityTotal(1) + activityTotal(2) + activityTotal(3);
}

RevenueExport collectMonthRevenue(TDM& dm, const QString& periodo, const QString& anoTexto) {
    if (!nomesDosMeses().contains(periodo))
        throw Error(QStringLiteral("'%1' não é um período de apuração válido").arg(periodo));
    return collect(dm, periodo, anoTexto);
}

RevenueExport collectYearRevenue(TDM& dm, const QString& anoTexto) {
    return collect(dm, QString(), anoTexto);
}

QByteArray revenueCsv(const RevenueExport& revenue) {
    QString out;
    out.reserve(static_cast<qsizetype>(revenue.lines.size()) * 80 + 1024);
    appendRecord(out, {QStringLiteral("Lançamento"), QStringLiteral("Mês"), QStringLiteral("Ano"),
                       QStringLiteral("Data"), QStringLiteral("Atividade"),
                       QStringLiteral("Com NF"), QStringLiteral("Sem NF"), QStringLiteral("Total"),
                       QStringLiteral("Nº NF"), QStringLiteral("Observação")});
    for (const ExportedRevenue& line : revenue.lines)
        appendRecord(out,
                     {QString::number(line.idTrans), textField(line.periodo), textField(line.ano),
                      line.data.isValid() ? br::date(line.data) : QString(),
                      activityName(line.activity), amountField(line.withDocument),
                      amountField(line.withoutDocument),
                      amountField(line.withDocument + line.withoutDocument),
                      textField(line.numeroNF), textField(line.obs)});
    for (int a = 1; a <= 3; ++a) {
        appendRecord(out,
                     totalsRecord(QStringLiteral("Total ") + activityName(a),
                                  revenue.withDocument[a - 1], revenue.withoutDocument[a - 1]));
        // The annual declaration takes commerce and industry as one amount.
        if (a == 2 && revenue.periodo.isEmpty())
            appendRecord(out,
                         totalsRecord(QStringLiteral("Total Comércio e Indústria"),
                                      revenue.withDocument[0] + revenue.withDocument[1],
                                      revenue.withoutDocument[0] + revenue.withoutDocument[1]));
    }
    Money with, without;
    for (int a = 0; a < 3; ++a) {
        with += revenue.withDocument[a];
        without += revenue.withoutDocument[a];
    }
    appendRecord(out, totalsRecord(QStringLiteral("Total geral"), with, without));
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}

QString exportFolder() {
    return app::path(QStringLiteral("DOC/Exportações"));
}

QString exportFileName(const RevenueExport& revenue) {
    const QString ano = QString::number(revenue.ano);
    if (revenue.periodo.isEmpty())
        return QStringLiteral("Receitas-%1.csv").arg(ano);
    return QStringLiteral("Receitas-%1-%2.csv").arg(revenue.periodo, ano);
}

QString writeRevenueExport(const RevenueExport& revenue) {
    const QString folder = exportFolder();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".")
                        .arg(QDir::toNativeSeparators(folder)));
    const QString path = folder + QLatin1Char('/') + exportFileName(revenue);
    const QByteArray bytes = revenueCsv(revenue);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return path;
}
