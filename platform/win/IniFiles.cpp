#include "IniFiles.h"

#include "platform/rtl/AnsiCodePage.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The section a "[name]" line opens, or a null string for any other line.
QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return {};
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool isComment(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'));
}

// Key and value of a "key=value" line; false for any other line.
bool splitEntry(const QString &line, QString &key, QString &value)
{
    if (isComment(line) || !sectionName(line).isNull())
        return false;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    key = line.left(equals).trimmed();
    value = line.mid(equals + 1).trimmed();
    // A value in quotes keeps its blanks; the quotes are not part of it.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return !key.isEmpty();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

QStringList TIniFile::readLines() const
{
    QFile file(m_fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The ini file %1 cannot be read: %2").arg(m_fileName, file.errorString()));
    QString text = fromAnsi(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

void TIniFile::writeLines(const QStringList &lines) const
{
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    QSaveFile file(m_fileName);
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    if (!file.open(QIODevice::WriteOnly) || file.write(toAnsi(text)) < 0 || !file.commit())
        throw Exception(QStringLiteral("The ini file %1 cannot be written: %2").arg(m_fileName, file.errorString()));
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString current;
    for (const QString &line : readLines()) {
        if (const QString name = sectionName(line); !name.isNull()) {
            current = name;
            continue;
        }
        QString entryKey, value;
        if (sameName(current, section) && splitEntry(line, entryKey, value) && sameName(entryKey, key))
            return value;
    }
    return defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines();
    const QString entry = key + QLatin1Char('=') + value;
    QString current;
    qsizetype insertAt = -1; // after the last line of the wanted section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const QString name = sectionName(lines[i]); !name.isNull()) {
            current = name;
            if (sameName(name, section))
                insertAt = i + 1;
            continue;
        }
        if (!sameName(current, section))
            continue;
        QString entryKey, oldValue;
        if (splitEntry(lines[i], entryKey, oldValue) && sameName(entryKey, key)) {
            lines[i] = entryKey + QLatin1Char('=') + value; // the key keeps its spelling
            writeLines(lines);
            return;
        }
        if (!isComment(lines[i]))
            insertAt = i + 1;
    }
    if (insertAt < 0) {
        if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        insertAt = lines.size();
    }
    lines.insert(insertAt, entry);
    writeLines(lines);
}

bool TIniFile::SectionExists(const QString &section) const
{
    for (const QString &name : ReadSections()) {
        if (sameName(name, section))
            return true;
    }
    return false;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    for (const QString &name : ReadSection(section)) {
        if (sameName(name, key))
            return true;
    }
    return false;
}

QStringList TIniFile::ReadSections() const
{
    QStringList sections;
    for (const QString &line : readLines()) {
        if (const QString name = sectionName(line); !name.isNull())
            sections.append(name);
    }
    return sections;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    QString current;
    for (const QString &line : readLines()) {
        if (const QString name = sectionName(line); !name.isNull()) {
            current = name;
            continue;
        }
        QString key, value;
        if (sameName(current, section) && splitEntry(line, key, value))
            keys.append(key);
    }
    return keys;
}
