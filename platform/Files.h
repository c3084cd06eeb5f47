#pragma once

#include <QByteArray>
#include <QString>

#include <system_error>

// Whole files, written and replaced in one step.

// The file's bytes. Throws Error naming the file when it cannot be read.
QByteArray readWholeFile(const QString& path);

// Writes the bytes as the file's whole content, replacing it in one step only once everything is
// written: a failure leaves the earlier file as it was. Throws Error naming the file.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// Renames a file over another in one step (an existing target is replaced); the error is empty
// when it worked.
std::error_code renameOver(const QString& from, const QString& to);
