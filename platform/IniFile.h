#pragma once

#include <QString>
#include <QStringList>

// A private-profile settings file: sections and keys match without regard to case, the file's
// order, comments and blank lines are kept, and every write reaches the disk at once. Every read
// looks at the file as it is now, so two objects on one file never disagree. UTF-8 text.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    bool exists() const;

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Writes the value, creating the file, the section or the key as needed. Throws Error when
    // the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    // The file's lines; crlf tells whether it ends them with carriage return and line feed.
    QStringList readLines(bool* crlf = nullptr) const;
    QString path_;
};
