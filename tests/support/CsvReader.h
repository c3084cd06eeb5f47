#pragma once

// A CSV file as a spreadsheet program set up for Brazil reads it: Python's csv module (a reader
// that owes nothing to the program's writer), UTF-8 with its byte-order mark, semicolons; and its
// records and amounts looked up as a person reading the file does.

#include "rendalo/data/Money.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

struct CsvFile {
    bool byteOrderMark = false;
    bool crlf = false; // every record ends in CR LF
    QList<QStringList> records;
};

inline CsvFile readCsv(const QString& path) {
    static const char* const script = R"(
import csv, io, json, sys
raw = open(sys.argv[1], 'rb').read()
text = raw.decode('utf-8-sig')
rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=';', strict=True))
print(json.dumps({'bom': raw.startswith(b'\xef\xbb\xbf'),
                  'crlf': raw.endswith(b'\r\n') and raw.count(b'\r\n') >= len(rows),
                  'rows': rows}))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), path});
    CsvFile file;
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("csv reader failed: %s", python.readAllStandardError().constData());
        return file;
    }
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    file.byteOrderMark = json.value(QStringLiteral("bom")).toBool();
    file.crlf = json.value(QStringLiteral("crlf")).toBool();
    for (const QJsonValue& row : json.value(QStringLiteral("rows")).toArray()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        file.records << fields;
    }
    return file;
}

// The record whose first field is the caption; empty when there is none.
inline QStringList recordOf(const CsvFile& csv, const QString& caption) {
    for (const QStringList& record : csv.records)
        if (!record.isEmpty() && record.first() == caption)
            return record;
    return {};
}

// An amount field read back as a spreadsheet under Brazilian settings reads it; a text that is no
// amount gives -9 999,99 (and a warning), which no expected figure equals.
inline Money amountOf(const QString& field) {
    const auto m = Money::parse(field);
    if (!m)
        qWarning("not an amount: %s", qUtf8Printable(field));
    return m.value_or(Money::fromCents(-999999));
}
