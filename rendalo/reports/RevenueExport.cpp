/*
 * Collects a month's or a year's revenue postings and writes them as a semicolon-separated UTF-8
 * CSV file. collect runs one query joining TB_MEI_RECEITAS with the three activity detail tables,
 * turns each posting into one line per activity that has a detail row or an amount, adds up the
 * per-activity totals, and orders the lines by month and posting number. revenueCsv writes a
 * header, the lines and the totals records; writeRevenueExport creates the export folder and
 * writes the file there. Both collecting and writing call the optional progress function every
 * 2000 rows or lines.
 */
#include "rendalo/reports/RevenueExport.h"

#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/shell/Helpers.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The summary row's amount columns by activity: with and without a fiscal document.
const char* const kWithColumns[3] = {"COM_VAL_CNF", "IND_VAL_CNF", "SER_VAL_CNF"};
// These arrays share the index of kWithColumns: 0 commerce, 1 industry, 2 services, which are
// activity numbers 1 to 3.
const char* const kWithoutColumns[3] = {"COM_VAL_SNF", "IND_VAL_SNF", "SER_VAL_SNF"};
const char* const kDetailTables[3] = {"TB_MEI_COMERCIO", "TB_MEI_INDUSTRIA", "TB_MEI_SERVICO"};

// Postings (or lines) between two calls of the progress: a few milliseconds of work.
constexpr qint64 kProgressEvery = 2000;

// Activities are numbered 1 to 3; any other number gives an empty text, which leaves the Atividade
// column blank.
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

// The result columns are: 0 ID_TRANS, 1 PERIODO, 2 ANO, 3–8 the with/without pair of each
// activity, 9–11 whether each detail row exists, 12 date, 13 NF number, 14 remark. collect reads
// them by these positions.
QString revenueSql(bool oneMonth) {
    QString sql = QStringLiteral("SELECT R.ID_TRANS, R.PERIODO, R.ANO");
    for (int a = 0; a < 3; ++a)
        sql += QStringLiteral(", R.%1, R.%2")
                   .arg(QLatin1String(kWithColumns[a]), QLatin1String(kWithoutColumns[a]));
    // The date and the remark come from the first detail table that has them, in the order
    // commerce, industry, services. The NF number is taken from commerce only.
    sql += QStringLiteral(", D1.ID_TRANS IS NOT NULL, D2.ID_TRANS IS NOT NULL, "
                          "D3.ID_TRANS IS NOT NULL, COALESCE(D1.DATA, D2.DATA, D3.DATA), "
                          "D1.NUMERO_NF, COALESCE(D1.OBS, D2.OBS, D3.OBS) FROM TB_MEI_RECEITAS R");
    // LEFT JOINs keep postings that have no detail row. A detail table with two rows for one
    // posting makes that posting appear twice.
    for (int a = 0; a < 3; ++a)
        sql += QStringLiteral(" LEFT JOIN %1 D%2 ON D%2.ID_TRANS = R.ID_TRANS")
                   .arg(QLatin1String(kDetailTables[a]))
                   .arg(a + 1);
    // The month condition is added only for one-month exports, so an empty periodo selects the
    // whole year.
    sql += QStringLiteral(" WHERE R.ANO = :pAno");
    if (oneMonth)
        sql += QStringLiteral(" AND R.PERIODO = :pPeriodo");
    return sql;
}

// A stored day: ISO text, with or without a time.
QDate dayOf(const QVariant& v) {
    if (v.isNull())
        return {};
    // left(10) keeps "yyyy-MM-dd" from a date stored with a time. Text that is not an ISO date
    // gives an invalid QDate, which is written as an empty cell.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

RevenueExport collect(TDM& dm, const QString& periodo, const QString& anoTexto,
                      const ExportProgress& progress) {
    RevenueExport result;
    result.periodo = periodo;
    result.ano = anoDoTexto(anoTexto);
    // The year is bound as its number rendered back to text.
    QVariantMap params{{QStringLiteral("pAno"), QString::number(result.ano)}};
    if (!periodo.isEmpty())
        params.insert(QStringLiteral("pPeriodo"), periodo);
    QSqlQuery query = dm.Con.exec(revenueSql(!periodo.isEmpty()), params);
    // A row is skipped only when it repeats the posting read just before it.
    qint64 previous = -1;
    bool first = true;
    qint64 rows = 0;
    while (query.next()) {
        // Rows are counted before the duplicate check, so skipped rows still advance the progress
        // count.
        if (progress && ++rows % kProgressEvery == 0)
            progress();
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
            const Money with = storedMoney(query.value(3 + 2 * a));
            const Money without = storedMoney(query.value(4 + 2 * a));
            const bool hasDetail = query.value(9 + a).toBool();
            // An activity is left out only when it has no detail row and both amounts are zero.
            // For example, a posting with only SER_VAL_CNF = 50 and no detail gives a single
            // services line.
            if (!hasDetail && with.isZero() && without.isZero())
                continue;
            any = true;
            ExportedRevenue activityLine = line;
            activityLine.activity = a + 1;
            activityLine.withDocument = with;
            activityLine.withoutDocument = without;
            // Only the commerce line carries the NF number, since the query reads it from the
            // commerce table alone.
            if (a == 0)
                activityLine.numeroNF = query.value(13).toString();
            // The totals grow only for activities that were kept; those left out have both amounts
            // at zero anyway.
            result.withDocument[a] += with;
            result.withoutDocument[a] += without;
            result.lines.append(activityLine);
        }
        // A posting with no activity at all still gets a line, carrying only its posting fields.
        if (!any)
            result.lines.append(line);
    }
    // January to December (then whatever else a row may hold), each month by posting number.
    // Sorted here rather than by the database, which would sort the whole joined rows.
    const QStringList& months = nomesDosMeses();
    // The sort key is (month index, posting, original position). A month name outside
    // nomesDosMeses sorts after December. The position breaks ties, so a posting's activity lines
    // stay in the order commerce, industry, services.
    std::vector<std::tuple<qsizetype, qint64, qsizetype>> order;
    order.reserve(static_cast<std::size_t>(result.lines.size()));
    for (qsizetype i = 0; i < result.lines.size(); ++i) {
        const qsizetype month = months.indexOf(result.lines[i].periodo);
        order.emplace_back(month < 0 ? months.size() : month, result.lines[i].idTrans, i);
    }
    std::sort(order.begin(), order.end());
    QList<ExportedRevenue> sorted;
    sorted.reserve(result.lines.size());
    for (const auto& [month, idTrans, i] : order)
        sorted.append(std::move(result.lines[i]));
    result.lines = std::move(sorted);
    return result;
}

// The file's records, written straight as UTF-8: a year holds a hundred thousand of them.
class CsvRecords {
public:
    // The byte-order mark first: spreadsheets then read the file as UTF-8.
    explicit CsvRecords(qsizetype expected) {
        // The buffer is reserved for about 96 bytes per line plus 1024 for the header and totals.
        // This is only a size guess; the buffer still grows if needed.
        out_.reserve(expected * 96 + 1024);
        out_ += "\xEF\xBB\xBF";
    }

    // An amount as spreadsheets read it under Brazilian settings: decimal comma, no thousands
    // separator; the centavos always, ten-thousandths only where the amount has them.
    void amount(const Money& value) {
        separate();
        const qint64 units = value.units();
        // The magnitude is negated as an unsigned number, so even the most negative amount does
        // not overflow.
        const quint64 magnitude =
            units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
        if (units < 0)
            out_ += '-';
        out_ += QByteArray::number(magnitude / Money::Scale);
        const auto fraction = static_cast<int>(magnitude % Money::Scale);
        // Assuming the four digits of a scale of 10000: 123400 units prints "12,34" because 3400 %
        // 100 is 0, and 123456 units prints "12,3456".
        const char digits[] = {',', static_cast<char>('0' + fraction / 1000),
                               static_cast<char>('0' + fraction / 100 % 10),
                               static_cast<char>('0' + fraction / 10 % 10),
                               static_cast<char>('0' + fraction % 10)};
        out_.append(digits, fraction % 100 == 0 ? 3 : 5);
    }

    // A day as dd/mm/yyyy; nothing for none.
    void day(const QDate& date) {
        // The separator is written even for no date, so the columns after it keep their places.
        separate();
        if (!date.isValid())
            return;
        const int d = date.day(), m = date.month(), y = date.year();
        // Day and month are padded to two digits and the year to four, for example 05/03/2024.
        const char digits[] = {static_cast<char>('0' + d / 10),
                               static_cast<char>('0' + d % 10),
                               '/',
                               static_cast<char>('0' + m / 10),
                               static_cast<char>('0' + m % 10),
                               '/',
                               static_cast<char>('0' + y / 1000 % 10),
                               static_cast<char>('0' + y / 100 % 10),
                               static_cast<char>('0' + y / 10 % 10),
                               static_cast<char>('0' + y % 10)};
        out_.append(digits, sizeof digits);
    }

    void number(qint64 value) {
        separate();
        out_ += QByteArray::number(value);
    }

    // A text. Quoted when it holds a separator, a quote or a line break (quotes doubled); a text
    // that a spreadsheet would take for a formula gets an apostrophe in front, so that opening
    // the file never runs what somebody typed into a remark.
    void text(const QString& value) {
        separate();
        // An empty text still gets its separator, so it becomes an empty cell.
        if (value.isEmpty())
            return;
        static const QString formulaStarts = QStringLiteral("=+-@\t\r");
        // Only the first character is checked. For example, "-5 kg" is written as "'-5 kg"; an
        // apostrophe needed on a quoted text goes inside the opening quote.
        const bool formula = formulaStarts.contains(value.front());
        const bool quoted = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')) ||
                            value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
        if (quoted)
            out_ += '"';
        if (formula)
            out_ += '\'';
        QByteArray bytes = value.toUtf8();
        if (quoted)
            bytes.replace('"', QByteArrayLiteral("\"\""));
        out_ += bytes;
        if (quoted)
            out_ += '"';
    }

    void empty(int count = 1) {
        for (int i = 0; i < count; ++i)
            separate();
    }

    void end() {
        out_ += "\r\n";
        // Resetting first_ makes the next record start without a separator.
        first_ = true;
    }

    // This moves the buffer out, so it is called only once, after the last record.
    QByteArray take() { return std::move(out_); }

private:
    void separate() {
        if (!first_)
            out_ += ';';
        first_ = false;
    }

    QByteArray out_;
    bool first_ = true;
};

// A totals record fills the same ten columns as the header: the caption, four empty cells, then
// Com NF, Sem NF and Total, then two empty cells.
void totalsRecord(CsvRecords& csv, const QString& caption, const Money& with,
                  const Money& without) {
    csv.text(caption);
    csv.empty(4);
    csv.amount(with);
    csv.amount(without);
    csv.amount(with + without);
    csv.empty(2);
    csv.end();
}

} // namespace

Money RevenueExport::activityTotal(int activity) const {
    // activity is 1 to 3; at() checks that range.
    return withDocument.at(activity - 1) + withoutDocument.at(activity - 1);
}

Money RevenueExport::total() const {
    return activityTotal(1) + activityTotal(2) + activityTotal(3);
}

RevenueExport collectMonthRevenue(TDM& dm, const QString& periodo, const QString& anoTexto,
                                  const ExportProgress& progress) {
    // The month is checked before any query, since an empty or unknown periodo would otherwise not
    // be a single month; an empty one would select the whole year.
    if (!nomesDosMeses().contains(periodo))
        throw Error(QStringLiteral("'%1' não é um período de apuração válido").arg(periodo));
    return collect(dm, periodo, anoTexto, progress);
}

RevenueExport collectYearRevenue(TDM& dm, const QString& anoTexto, const ExportProgress& progress) {
    // An empty periodo selects the whole year and also adds the combined commerce-and-industry
    // record to the file.
    return collect(dm, QString(), anoTexto, progress);
}

QByteArray revenueCsv(const RevenueExport& revenue, const ExportProgress& progress) {
    CsvRecords csv(revenue.lines.size());
    // Ten column titles, matching the ten fields written for each line below.
    for (const char* title : {"Lançamento", "Mês", "Ano", "Data", "Atividade", "Com NF", "Sem NF",
                              "Total", "Nº NF", "Observação"})
        csv.text(QString::fromUtf8(title));
    csv.end();
    qint64 lines = 0;
    for (const ExportedRevenue& line : revenue.lines) {
        if (progress && ++lines % kProgressEvery == 0)
            progress();
        csv.number(line.idTrans);
        csv.text(line.periodo);
        csv.text(line.ano);
        csv.day(line.data);
        csv.text(activityName(line.activity));
        csv.amount(line.withDocument);
        csv.amount(line.withoutDocument);
        csv.amount(line.withDocument + line.withoutDocument);
        csv.text(line.numeroNF);
        csv.text(line.obs);
        csv.end();
    }
    for (int a = 1; a <= 3; ++a) {
        totalsRecord(csv, QStringLiteral("Total ") + activityName(a), revenue.withDocument[a - 1],
                     revenue.withoutDocument[a - 1]);
        // The annual declaration takes commerce and industry as one amount.
        if (a == 2 && revenue.periodo.isEmpty())
            totalsRecord(csv, QStringLiteral("Total Comércio e Indústria"),
                         revenue.withDocument[0] + revenue.withDocument[1],
                         revenue.withoutDocument[0] + revenue.withoutDocument[1]);
    }
    // The general total is summed again from the per-activity totals collect built, so it matches
    // the activity records above it.
    Money with, without;
    for (int a = 0; a < 3; ++a) {
        with += revenue.withDocument[a];
        without += revenue.withoutDocument[a];
    }
    totalsRecord(csv, QStringLiteral("Total geral"), with, without);
    return csv.take();
}

QString exportFolder() {
    return app::path(QStringLiteral("DOC/Exportações"));
}

// For example, "Receitas-2024.csv" for a year and "Receitas-MARÇO-2024.csv" for a month.
QString exportFileName(const RevenueExport& revenue) {
    const QString ano = QString::number(revenue.ano);
    if (revenue.periodo.isEmpty())
        return QStringLiteral("Receitas-%1.csv").arg(ano);
    return QStringLiteral("Receitas-%1-%2.csv").arg(revenue.periodo, ano);
}

QString writeRevenueExport(const RevenueExport& revenue, const ExportProgress& progress) {
    const QString folder = exportFolder();
    // mkpath also succeeds when the folder already exists; it fails only when the folder cannot be
    // created.
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".")
                        .arg(QDir::toNativeSeparators(folder)));
    const QString path = folder + QLatin1Char('/') + exportFileName(revenue);
    const QByteArray bytes = revenueCsv(revenue, progress);
    // One more progress call after the CSV is built, so the windows are redrawn before the file is
    // written.
    if (progress)
        progress();
    writeWholeFile(path, bytes);
    return path;
}
