#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// An ordered list of texts, as the original runtime's TStringList.
class TStringList
{
public:
    TStringList() = default;
    explicit TStringList(const QStringList &lines);

    int Count() const { return static_cast<int>(m_lines.size()); }
    // Index outside 0..Count-1 raises EListError ("List index out of bounds (%d)").
    const QString &operator[](int index) const;
    void Put(int index, const QString &value);
    int Add(const QString &value);
    void Insert(int index, const QString &value);
    void Delete(int index);
    void Clear();
    int IndexOf(const QString &value) const; // exact comparison; -1 when absent
    void Assign(const TStringList &other);
    const QStringList &lines() const { return m_lines; }

    // Every line followed by CR LF. Assigning splits at CR LF, CR or LF; a final line break adds
    // no empty line. The text is kept between changes, and assigning it back with more text
    // after it splits only what follows. The reference stays valid until the list changes.
    const QString &Text() const;
    void SetText(const QString &text);

    // Items separated by commas and, outside double quotes, blanks; an item in double quotes may
    // hold commas and blanks, and a doubled double quote inside it stands for one. Written back
    // with quotes around items that need them.
    QString CommaText() const;
    void SetCommaText(const QString &text);

    // Runs after every change of the contents.
    std::function<void()> OnChange;

private:
    void changed();
    QStringList m_lines;
    // The text of the lines while m_textKept; m_textSplitsBack when splitting it gives the
    // lines again (no line holds a line break).
    mutable QString m_text;
    mutable bool m_textKept = true;
    mutable bool m_textSplitsBack = true;
};
