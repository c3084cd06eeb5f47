#pragma once

// A CSV file as a spreadsheet program set up for Brazil reads it: Python's csv module (a reader
// that owes nothing to the program's writer), UTF-8 with its byte-order mark, semicolons.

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
