/*
 * Checks that a client's text is one SELECT and rewrites its named markers for the engine. A
 * single left-to-right walk sends quoted text, comments, casts and markers to their own methods,
 * so a ';' or ':name' inside quotes or a comment is never taken for code. Each method moves the
 * position past what it handled and refuses bad input by raising EDatabaseError. The result
 * carries the rewritten text, the distinct parameter names and the order in which to bind them.
 */
#include "ClientStatement.h"

#include "platform/rtl/Exceptions.h"

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// '$' may continue a name but not start one, so the '$' in a$b opens no dollar quote.
bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

[[noreturn]] void refuse(const QString &reason)
{
    throw EDatabaseError(QStringLiteral("Sentencia rechazada: %1").arg(reason));
}

// Walks the text once, copying it to the output with comments blanked and markers replaced.
class Scanner
{
public:
    Scanner(const QString &text, Engine engine) : m_text(text), m_engine(engine) {}

    ClientStatement scan()
    {
        // Every turn moves m_pos forward or throws, which is what ends the loop. copyDollarQuoted
        // is the one branch that may decline: it then returns false with nothing moved, and the
        // tests after it get their chance.
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            const QChar next = peek(1);
            if (c == u'-' && next == u'-')
                skipLineComment();
            else if (c == u'/' && next == u'*')
                skipBlockComment();
            else if (c == u'\'')
                copyQuoted(u'\'', escapesBackslash());
            else if (c == u'"')
                copyQuoted(u'"', false);
            else if (m_engine == Engine::SQLite && c == u'`')
                copyQuoted(u'`', false);
            else if (m_engine == Engine::SQLite && c == u'[')
                copyQuoted(u']', false);
            else if (m_engine == Engine::PostgreSQL && c == u'$' && copyDollarQuoted())
                continue;
            else if (c == u':' && next == u':')
                copyCast();
            else if (c == u':' && isIdentifierStart(next))
                replaceMarker();
            else if (c == u';')
                endStatement();
            else
                copyCode();
        }
        // Runs after the walk, so an empty text, or one of comments alone, is refused here for
        // want of a first word.
        checkSelect();
        return {m_out, m_names, m_bindOrder};
    }

private:
    // Reads the original text, not the output. Outside it the answer is a null QChar, which
    // matches none of the character tests, so callers need no bounds check.
    QChar peek(int offset) const
    {
        const qsizetype at = m_pos + offset;
        return at >= 0 && at < m_text.size() ? m_text[at] : QChar();
    }

    // Anything after the final ';' other than blanks and comments is a second statement.
    void copyCode()
    {
        const QChar c = m_text[m_pos];
        if (m_ended && !c.isSpace())
            refuse(QStringLiteral("solo se admite una sentencia"));
        // Whatever comes first is kept as the first word, even a symbol.
        if (!c.isSpace() && !m_sawToken)
            readFirstWord();
        else if (isIdentifierStart(c) && !isIdentifierChar(peek(-1)))
            copyWord();
        else
            m_out += m_text[m_pos++];
    }

    void copyWord()
    {
        // Takes the whole name at once, so that main is recognised as a word of its own and not as
        // a part of domain.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isIdentifierChar(m_text[m_pos]))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        m_out += word;
        checkSchemaName(word);
    }

    // On SQLite the suite's tables are read through views of the same names; a statement that
    // names the main schema would reach the tables under them.
    void checkSchemaName(const QString &name)
    {
        if (m_engine != Engine::SQLite || name.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0)
            return;
        qsizetype at = m_pos;
        for (;;) {
            while (at < m_text.size() && m_text[at].isSpace())
                ++at;
            if (m_text.mid(at, 2) == QLatin1String("/*")) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), at + 2);
                at = end < 0 ? m_text.size() : end + 2;
            } else if (m_text.mid(at, 2) == QLatin1String("--")) {
                const qsizetype end = m_text.indexOf(u'\n', at);
                at = end < 0 ? m_text.size() : end + 1;
            } else {
                break;
            }
        }
        if (at < m_text.size() && m_text[at] == u'.')
            refuse(QStringLiteral("no se admite nombrar el esquema main"));
    }

    void readFirstWord()
    {
        m_sawToken = true;
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isIdentifierChar(m_text[m_pos]))
            ++m_pos;
        // Takes at least one character, or a leading symbol would stop the walk from advancing.
        // "(SELECT 1)" thus has "(" as its first word and is refused.
        if (m_pos == start)
            ++m_pos;
        m_firstWord = m_text.mid(start, m_pos - start);
        m_out += m_firstWord;
        checkSchemaName(m_firstWord);
    }

    void endStatement()
    {
        // A second ';' is refused even with nothing between: "SELECT 1;" passes and "SELECT 1;;"
        // does not.
        if (m_ended)
            refuse(QStringLiteral("solo se admite una sentencia"));
        m_ended = true;
        ++m_pos; // the final ';' is left out of the prepared text
    }

    void skipLineComment()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != u'\n')
            ++m_pos;
        // The blank keeps the neighbouring words apart. The line break itself is left for the next
        // turn of scan().
        m_out += u' ';
    }

    // Not nested: where an engine nests comments it sees more comment than this, never less.
    void skipBlockComment()
    {
        const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
        if (end < 0)
            refuse(QStringLiteral("comentario sin cerrar"));
        m_pos = end + 2;
        m_out += u' ';
    }

    bool escapesBackslash() const
    {
        if (m_engine != Engine::PostgreSQL)
            return false;
        const QChar before = peek(-1);
        // The E must stand alone to mark an escape string: in E'a\'b' the backslash escapes the
        // quote, while in LIKE'a\' the E ends a word and the backslash is plain text.
        return (before == u'e' || before == u'E') && !isIdentifierChar(peek(-2));
    }

    // Copies from the opening quote to the closing one unchanged, so ':x' stays text and is not
    // made a parameter.
    void copyQuoted(QChar close, bool backslashEscapes)
    {
        checkNotAfterEnd();
        const qsizetype start = m_pos++;
        for (;;) {
            if (m_pos >= m_text.size())
                refuse(QStringLiteral("texto entre comillas sin cerrar"));
            const QChar c = m_text[m_pos++];
            if (backslashEscapes && c == u'\\') {
                // May step past the end after a final backslash; the size test at the top of the
                // loop then refuses the text as unclosed.
                ++m_pos;
            } else if (c == close) {
                // A doubled quote is an escaped one and the text goes on, as in 'it''s'. Square
                // brackets have no such form, so the first ']' closes.
                if (close != u']' && peek(0) == close)
                    ++m_pos;
                else
                    break;
            }
        }
        m_out += m_text.mid(start, m_pos - start);
        // SQLite also takes a quoted text where it expects a name.
        checkSchemaName(m_text.mid(start + 1, m_pos - start - 2));
    }

    // Handles $$...$$ and $tag$...$tag$, copying the body untouched.
    bool copyDollarQuoted()
    {
        if (isIdentifierChar(peek(-1)))
            return false;
        qsizetype tagEnd = m_pos + 1;
        if (tagEnd < m_text.size() && isIdentifierStart(m_text[tagEnd])) {
            // isIdentifierChar accepts '$', so it is excluded here to stop at the end of the tag.
            while (tagEnd < m_text.size() && isIdentifierChar(m_text[tagEnd]) && m_text[tagEnd] != u'$')
                ++tagEnd;
        }
        if (tagEnd >= m_text.size() || m_text[tagEnd] != u'$')
            return false;
        checkNotAfterEnd();
        // The tag includes both '$' signs, so $a$ is closed by another $a$ and not by $$.
        const QString tag = m_text.mid(m_pos, tagEnd - m_pos + 1);
        const qsizetype close = m_text.indexOf(tag, tagEnd + 1);
        if (close < 0)
            refuse(QStringLiteral("texto entre comillas sin cerrar"));
        const qsizetype end = close + tag.size();
        m_out += m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        return true;
    }

    // Takes both colons together; otherwise the second one in x::int would look like a marker
    // named int.
    void copyCast()
    {
        checkNotAfterEnd();
        m_out += QLatin1String("::");
        m_pos += 2;
    }

    // Names match without regard to case and keep their first spelling. For "a = :id OR b = :ID"
    // PostgreSQL gets $1 twice with bind order {0}, since a numbered marker can be reused; SQLite
    // gets ? twice with {0, 0}, one value per marker.
    void replaceMarker()
    {
        checkNotAfterEnd();
        const qsizetype start = ++m_pos;
        while (m_pos < m_text.size() && isIdentifierChar(m_text[m_pos]) && m_text[m_pos] != u'$')
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        qsizetype index = -1;
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
        const bool newName = index < 0;
        if (newName) {
            m_names << name;
            index = m_names.size() - 1;
        }
        if (m_engine == Engine::PostgreSQL) {
            // PostgreSQL numbers its parameters from 1, while the list of names counts from 0.
            m_out += u'$' + QString::number(index + 1);
            if (newName)
                m_bindOrder << int(index);
        } else {
            m_out += u'?';
            m_bindOrder << int(index);
        }
        // A marker glued to the next word would join it.
        m_out += u' ';
    }

    // Called before any token other than a plain word: such a token can never start a SELECT.
    void checkNotAfterEnd()
    {
        if (m_ended)
            refuse(QStringLiteral("solo se admite una sentencia"));
        // Counts as the first token without setting m_firstWord, so in 'x' SELECT the later word
        // is not taken for the start and checkSelect refuses.
        m_sawToken = true;
    }

    void checkSelect() const
    {
        // Letter case is ignored. Statements that start with another word, WITH included, are
        // refused.
        if (m_firstWord.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
            refuse(QStringLiteral("solo se admiten consultas SELECT"));
    }

    // A reference, so the text must outlive the scanner; parseClientStatement uses a temporary one
    // within a single expression.
    const QString &m_text;
    const Engine m_engine;
    qsizetype m_pos = 0;
    QString m_out;
    QStringList m_names;
    // Positions in m_names, one for each value the engine expects.
    QVector<int> m_bindOrder;
    QString m_firstWord;
    bool m_sawToken = false;
    bool m_ended = false;
};

} // namespace

ClientStatement parseClientStatement(const QString &text, Engine engine)
{
    return Scanner(text, engine).scan();
}
