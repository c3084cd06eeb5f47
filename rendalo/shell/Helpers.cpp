/*
 * Text helpers for the forms: cash-register money entry, input masks, Portuguese month names,
 * accent removal and whole numbers from text. Also reads a column's maximum plus an increment as
 * the next key, and writes an executable's version text.
 */
#include "rendalo/shell/Helpers.h"

#include "platform/Error.h"
#include "platform/VersionInfo.h"
#include "rendalo/data/Dataset.h"
#include "rendalo/data/Schema.h"

#include <QStringList>

namespace {
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// One pass over positions 1 to n-1 of the original length: a non-digit found at a visited
// position is deleted, and the character that moves into its place is not looked at.
QString digitFilter(QString text) {
    const qsizetype n = text.size();
    for (qsizetype position = 1; position <= n - 1; ++position) {
        if (position <= text.size() && !isDigit(text[position - 1]))
            text.remove(position - 1, 1);
    }
    return text;
}
} // namespace

QString formatarMoeda(const QString& valor) {
    QString d = digitFilter(valor);
    // Only one leading zero goes. For example, "0,05" filters to "005", then "05"; typing a
    // further digit, "0,056", gives "056" and so "0,56"; and "0,567" gives "567" and so "5,67".
    if (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    const qsizetype L = d.size();
    // No digits give a lone comma.
    if (L == 0)
        return QStringLiteral(",");
    if (L == 1)
        return QStringLiteral("0,0") + d;
    if (L == 2)
        return QStringLiteral("0,") + d;
    const QString cents = d.right(2);
    // Above 20 digits, no thousands separators are written.
    if (L > 20)
        return d.left(L - 2) + QLatin1Char(',') + cents;
    // Groups of three before the cents: none for 3 to 5 characters, one more every three.
    const qsizetype groups = (L - 3) / 3;
    const qsizetype headLength = L - 2 - 3 * groups;
    QString result = d.left(headLength);
    for (qsizetype g = 0; g < groups; ++g)
        result += QLatin1Char('.') + d.mid(headLength + 3 * g, 3);
    return result + QLatin1Char(',') + cents;
}

QString ponto(const QString& campo) {
    QString text = campo;
    // At most four stops are removed; a fifth one stays.
    for (int i = 0; i < 4; ++i) {
        const qsizetype at = text.indexOf(QLatin1Char('.'));
        if (at >= 0)
            text.remove(at, 1);
    }
    return text;
}

const QStringList& nomesDosMeses() {
    static const QStringList names = {
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    return names;
}

QString nomeDoMes(const QDate& data) {
    if (!data.isValid())
        return {};
    return nomesDosMeses().at(data.month() - 1);
}

int NomeMesParaNumero(const QString& NomeMes) {
    // Both sides are compared without accents and without regard to case, in month order.
    const QString name = RemoverAcentos(NomeMes);
    const QStringList& names = nomesDosMeses();
    for (int i = 0; i < names.size(); ++i)
        if (name.compare(RemoverAcentos(names[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString NomeMes(int Mes) {
    if (Mes < 1 || Mes > 12)
        return {};
    // "MARÇO" becomes "Março": only the first letter stays a capital.
    const QString& name = nomesDosMeses().at(Mes - 1);
    return name.left(1) + name.mid(1).toLower();
}

QDateTime UltimoDiaDoMes(int Ano, int Mes) {
    const QDate first(Ano, Mes, 1);
    // For example, 2024 and 2 gives 1 March minus one day, which is 29 February, at 23:59:59.999.
    return QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
}

QString RemoverAcentos(const QString& S) {
    // Each accented letter splits into its base letter and combining marks; the marks go, and
    // whatever was split without being a letter with marks comes back together.
    const QString decomposed = S.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    // Recomposition rejoins characters that decomposed into something other than a letter with
    // non-spacing marks.
    return result.normalized(QString::NormalizationForm_C);
}

int anoDoTexto(const QString& texto) {
    bool ok = false;
    const int ano = texto.toInt(&ok);
    // An empty text is not a number either and throws.
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return ano;
}

QVariant retornaAutoINC(Dataset& general, const QString& cTabela, const QString& cCampoAI,
                        const QVariant& vAtribui) {
    general.close();
    general.clearSql();
    // The table and column names go into the SQL text as given.
    general.setSql(QStringLiteral("Select Max(") + cCampoAI + QStringLiteral(") as nCocInc from ") +
                   cTabela);
    FieldKind kind = FieldKind::Unknown;
    // A table or column that Schema does not know leaves the kind Unknown, which gives an invalid
    // QVariant.
    if (const Schema::Table* table = Schema::instance().table(cTabela))
        if (const Schema::Column* column = table->column(cCampoAI))
            kind = column->kind;
    general.declareField(QStringLiteral("nCocInc"), kind);
    general.open();
    QVariant result;
    switch (kind) {
    case FieldKind::Integer:
        result = general.asInteger(QStringLiteral("nCocInc")) + vAtribui.toLongLong();
        break;
    case FieldKind::Money: {
        // An increment that is not a money text adds zero.
        const Money increment = Money::parse(vAtribui.toString()).value_or(Money());
        result = QVariant::fromValue(general.asMoney(QStringLiteral("nCocInc")) + increment);
        break;
    }
    case FieldKind::Float:
        result = general.value(QStringLiteral("nCocInc")).toDouble() + vAtribui.toDouble();
        break;
    default:
        break;
    }
    // Closed again, so the general query is free for its next user.
    general.close();
    return result;
}

QString buildInfoText(const FileVersion& v) {
    // left(2) keeps the first two digits: 123 gives "12" and 5 stays "5".
    auto twoDigits = [](quint16 n) { return QString::number(n).left(2); };
    return QStringList{twoDigits(v.major), twoDigits(v.minor), twoDigits(v.release),
                       twoDigits(v.build)}
        .join(QLatin1Char('.'));
}

QString getBuildInfo(const QString& executable) {
    const auto version = readFileVersion(executable);
    return version ? buildInfoText(*version) : QString();
}

// For example, "123456" under "99999-999": positions 0 to 4 hold digits, and position 5 wants "-",
// so "-" goes before the "6", giving "12345-6". A ten-character "1a2345-678" loses its "a" at
// position 1. Because n stays fixed, characters pushed on by an insertion past position n-1 are
// not examined.
QString FormataCampo(const QString& texto, const QString& mascara) {
    QString text = texto;
    const qsizetype n = text.size();
    // Positions counted from 0; the text may grow or shrink, n stays.
    for (qsizetype i = 0; i < n; ++i) {
        if (i >= mascara.size())
            break;
        const QChar wanted = mascara[i];
        if (wanted == QLatin1Char('9') && i < text.size() && !isDigit(text[i]) &&
            text.size() == mascara.size() + 1)
            text.remove(i, 1);
        if (wanted != QLatin1Char('9') && i < text.size() && isDigit(text[i]))
            text.insert(i, wanted);
    }
    // The cut applies whatever the loop did.
    return text.left(mascara.size());
}
