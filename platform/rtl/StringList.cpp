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

bool holdsLineBreak(const QString &line)
{
    return line.contains(u'\r') || line.contains(u'\n');
}

// Appends the lines of a text, split at CR LF, CR or LF; a final line break adds no empty line.
void appendLines(QStringList &lines, QStringView text)
{
    qsizetype start = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c != u'\r' && c != u'\n') {
            ++pos;
            continue;
        }
        lines.append(text.sliced(start, pos - start).toString());
        pos += (c == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') ? 2 : 1;
        start = pos;
    }
    if (start < text.size())
        lines.append(text.sliced(start).toString());
}

} // namespace

TStringList::TStringList(const QStringList &lines)
    : m_lines(lines), m_textKept(lines.isEmpty())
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
    m_textKept = false;
    changed();
}

int TStringList::Add(const QString &value)
{
    m_lines.append(value);
    m_textKept = false;
    changed();
    return Count() - 1;
}

void TStringList::Insert(int index, const QString &value)
{
    if (index < 0 || index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_lines.insert(index, value);
    m_textKept = false;
    changed();
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_lines.removeAt(index);
    m_textKept = false;
    changed();
}

void TStringList::Clear()
{
    if (m_lines.isEmpty())
        return;
    m_lines.clear();
    m_textKept = false;
    changed();
}

int TStringList::IndexOf(const QString &value) const
{
    return static_cast<int>(m_lines.indexOf(value));
}

void TStringList::Assign(const TStringList &other)
{
    m_lines = other.m_lines;
    m_textKept = false;
    changed();
}

const QString &TStringList::Text() const
{
    if (!m_textKept) {
        qsizetype size = 0;
        for (const QString &line : m_lines)
            size += line.size() + 2;
        // At least the room of the last text, so that a text grown again piece by piece fits.
        size = qMax(size, m_text.capacity());
        m_text.clear();
        m_text.reserve(size);
        m_textSplitsBack = true;
        for (const QString &line : m_lines) {
            m_text += line;
            m_text += QStringLiteral("\r\n");
            m_textSplitsBack = m_textSplitsBack && !holdsLineBreak(line);
        }
        m_textKept = true;
    }
    return m_text;
}

// The text grown by more text after it splits only what was added; every kept line ends at a
// CR LF there, so splitting the whole would give the same lines.
void TStringList::SetText(const QString &text)
{
    if (m_textKept && m_textSplitsBack && text.startsWith(m_text)) {
        const qsizetype kept = m_lines.size();
        appendLines(m_lines, QStringView(text).sliced(m_text.size()));
        for (qsizetype i = kept; i < m_lines.size(); ++i) {
            m_text += m_lines[i];
            m_text += QStringLiteral("\r\n");
        }
    } else {
        // The text may be one of the lines or the kept text itself.
        const QString source = text;
        m_lines.clear();
        appendLines(m_lines, source);
        m_textKept = false;
    }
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
    m_textKept = false;
    changed();
}

void TStringList::changed()
{
    if (OnChange)
        OnChange();
}
