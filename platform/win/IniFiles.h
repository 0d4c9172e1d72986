#pragma once

#include <QString>
#include <QStringList>

// An ini file of sections and "key=value" lines, read and written in the system's ANSI code page.
// Section and key names are matched without regard to case. Every read looks at the file as it is
// now; every write rewrites it at once (atomically), creating it and its folder when missing, and
// keeps the other lines (comments included) as they were. A file that exists but cannot be read,
// or cannot be written, raises Exception naming it.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    // The keys of a section, in file order.
    QStringList ReadSection(const QString &section) const;

private:
    QStringList readLines() const;
    void writeLines(const QStringList &lines) const;

    QString m_fileName;
};
