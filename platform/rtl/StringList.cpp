#include "StringList.h"

#include "Exceptions.h"

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

// An item that starts with a double quote runs to the closing quote; a doubled quote inside
// stands for one, and a missing closing quote takes the rest of the text.
QString extractQuoted(const QString &text, qsizetype &pos)
{
    QString item;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == u'"') {
            if (pos + 1 < text.size() && text[pos + 1] == u'"') {
                item += u'"';
                pos += 2;
                continue;
            }
            ++pos;
            return item;
        }
        item += text[pos++];
    }
    return item;
}

bool needsQuotes(const QString &item)
{
    for (QChar c : item) {
        if (isBlank(c) || c == u'"' || c == u',')
            return true;
    }
    return false;
}

QString quoted(const QString &item)
{
    QString result = item;
    result.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + result + u'"';
}

} // namespace

TStringList::TStringList(const QStringList &lines)
    : m_lines(lines)
{
}

const QString &TStringList::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_lines[index];
}

void TStringList::Put(int index, const QString &value)
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_lines[index] = value;
    changed();
}

int TStringList::Add(const QString &value)
{
    m_lines.append(value);
    changed();
    return Count() - 1;
}

void TStringList::Insert(int index, const QString &value)
{
    if (index < 0 || index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_lines.insert(index, value);
    changed();
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_lines.removeAt(index);
    changed();
}

void TStringList::Clear()
{
    if (m_lines.isEmpty())
        return;
    m_lines.clear();
    changed();
}

int TStringList::IndexOf(const QString &value) const
{
    return static_cast<int>(m_lines.indexOf(value));
}

void TStringList::Assign(const TStringList &other)
{
    m_lines = other.m_lines;
    changed();
}

QString TStringList::Text() const
{
    QString text;
    for (const QString &line : m_lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TStringList::SetText(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c != u'\r' && c != u'\n') {
            ++pos;
            continue;
        }
        lines.append(text.mid(start, pos - start));
        pos += (c == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') ? 2 : 1;
        start = pos;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    m_lines = lines;
    changed();
}

// A single empty item is written as "" so that it reads back as one item, not as none.
QString TStringList::CommaText() const
{
    if (m_lines.size() == 1 && m_lines.front().isEmpty())
        return QStringLiteral("\"\"");
    QStringList items;
    items.reserve(m_lines.size());
    for (const QString &line : m_lines)
        items.append(needsQuotes(line) ? quoted(line) : line);
    return items.join(u',');
}

// Blanks (codes up to 32) around items are skipped; a comma at the very end adds an empty item.
void TStringList::SetCommaText(const QString &text)
{
    QStringList items;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    auto skipBlanks = [&]() {
        while (pos < size && isBlank(text[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < size) {
        if (text[pos] == u'"') {
            items.append(extractQuoted(text, pos));
        } else {
            const qsizetype start = pos;
            while (pos < size && !isBlank(text[pos]) && text[pos] != u',')
                ++pos;
            items.append(text.mid(start, pos - start));
        }
        skipBlanks();
        if (pos < size && text[pos] == u',') {
            if (pos + 1 == size)
                items.append(QString());
            ++pos;
            skipBlanks();
        }
    }
    m_lines = items;
    changed();
}

void TStringList::changed()
{
    if (OnChange)
        OnChange();
}
