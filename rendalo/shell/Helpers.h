#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class Dataset;
struct FileVersion;

// Money typed cash-register style: the digits of the text read as centavos, written with a
// comma before the last two digits and full stops between thousands ("5" gives "0,05").
QString formatarMoeda(const QString& valor);

// The text without its first four full stops ("1.234.567,89" gives "1234567,89").
QString ponto(const QString& campo);

// The text shaped by an input mask in which "9" stands for a digit and every other character for
// itself: position by position, up to the text's length when it starts, a separator the mask
// wants is put before a digit standing in its place, and a character that is no digit where the
// mask wants one is taken out when the text is exactly one character longer than the mask; the
// result is cut to the mask's length. Typed digit by digit, "12345678" becomes "12345-678"
// under "99999-999".
QString FormataCampo(const QString& texto, const QString& mascara);

// Upper-case Portuguese month name of the date's month ("MARÇO").
QString nomeDoMes(const QDate& data);
// The month names in order, as stored in every PERIODO column.
const QStringList& nomesDosMeses();

// The number (1 to 12) of a month named in Portuguese, without regard to case or accents
// ("MARÇO" and "marco" give 3); 0 for any other text.
int NomeMesParaNumero(const QString& NomeMes);
// The month's name as written in a date, with its accents ("Março" for 3); empty for a number
// outside 1 to 12.
QString NomeMes(int Mes);
// The last moment of the month's last day (29 February in a leap year).
QDateTime UltimoDiaDoMes(int Ano, int Mes);
// The text with the accents and the cedilla taken off its letters ("MARÇO" gives "MARCO",
// "ação" gives "acao"); everything else stays as it is.
QString RemoverAcentos(const QString& S);

// A year, or any whole number, typed as text; throws Error "'<text>' não é um valor inteiro
// válido" for a text that is not one.
int anoDoTexto(const QString& texto);

// The column's largest value plus the increment, read through the general query: an integer
// column gives an integer, a money column money; an empty table counts as 0. An invalid QVariant
// for any other column.
QVariant retornaAutoINC(Dataset& general, const QString& cTabela, const QString& cCampoAI,
                        const QVariant& vAtribui);

// "major.minor.release.build", each number cut to its first two digits (1.2.1.123 gives
// 1.2.1.12).
QString buildInfoText(const FileVersion& version);
// The version text of an executable file; empty when it carries no version block.
QString getBuildInfo(const QString& executable);
