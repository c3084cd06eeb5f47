#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Dataset;
struct FileVersion;

// Money typed cash-register style: the digits of the text read as centavos, written with a
// comma before the last two digits and full stops between thousands ("5" gives "0,05").
QString formatarMoeda(const QString& valor);

// The text without its first four full stops ("1.234.567,89" gives "1234567,89").
QString ponto(const QString& campo);

// Upper-case Portuguese month name of the date's month ("MARÇO").
QString nomeDoMes(const QDate& data);
// The month names in order, as stored in every PERIODO column.
const QStringList& nomesDosMeses();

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
