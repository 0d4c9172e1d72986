/*
 * Turns a query-by-example selection into command text with typed parameters. buildQbeQuery reads
 * the stored SQL's SELECT list into a SelectList, which maps column names to expressions, then has
 * a QueryWriter append the company condition, the user's conditions and the ordering, in that
 * sequence. The writer shares one parameter list and one clause counter across these steps, so the
 * order of calls fixes the :qbe numbers and which clause opens with WHERE. Typed values reach the
 * SQL only as parameters.
 */
#include "QbeSelection.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QRegularExpression>

namespace {

enum class ValueKind { Text, Integer, Float, Date };

// Types not listed count as text, ftUnknown included. The kind decides the conversion, the
// parameter type, the upper-casing and the operators offered, so a change here moves all four.
ValueKind valueKindOf(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
        return ValueKind::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle:
        return ValueKind::Float;
    case ftDate:
    case ftDateTime:
    case ftTimeStamp:
        return ValueKind::Date;
    default:
        return ValueKind::Text;
    }
}

// The text with comments blanked and, in a second copy, quoted text masked too, so that
// keywords and separators are found at the same positions in both.
struct ScannedSql
{
    QString clean;
    QString masked;
};

// Characters are replaced one for one and never removed, because parse finds positions in masked
// and cuts clean with them. For "'a,b' C" masked holds "'xxx' C", so that comma no longer looks
// like a separator. An unclosed comment blanks the rest of the text.
ScannedSql scan(const QString &sql)
{
    ScannedSql out{sql, sql};
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            for (; i < n && sql[i] != u'\n'; ++i)
                out.clean[i] = out.masked[i] = u' ';
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            for (; i < stop; ++i)
                out.clean[i] = out.masked[i] = u' ';
        } else if (c == u'\'' || c == u'"') {
            // The quote marks stay in both copies. A doubled quote reads as one literal ending and
            // the next starting, so the text of 'it''s' is still masked throughout.
            ++i;
            while (i < n && sql[i] != c)
                out.masked[i++] = u'x';
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// Position of the keyword as a whole word at parenthesis depth 0, from start; -1 when absent.
qsizetype findKeyword(const QString &masked, const QString &keyword, qsizetype start)
{
    // Depth counts from start, so start must itself lie outside parentheses. In "SELECT (SELECT X
    // FROM T) Y FROM Z" the search for FROM after the first SELECT passes over the inner one and
    // finds the last.
    int depth = 0;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = start; i < masked.size(); ++i) {
        const QChar c = masked[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && masked.mid(i, keyword.size()).compare(keyword, Qt::CaseInsensitive) == 0
                 && (i == 0 || !isWordChar(masked[i - 1]))
                 && (i + keyword.size() >= masked.size() || !isWordChar(masked[i + keyword.size()])))
            return i;
    }
    return -1;
}

// The items of a list separated by commas at depth 0, as [begin, end) ranges.
QVector<std::pair<qsizetype, qsizetype>> splitItems(const QString &masked, qsizetype begin, qsizetype end)
{
    QVector<std::pair<qsizetype, qsizetype>> items;
    int depth = 0;
    qsizetype itemBegin = begin;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = masked[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            items.append({itemBegin, i});
            itemBegin = i + 1;
        }
    }
    // The last item has no comma after it. An empty range still yields one empty item, which parse
    // drops because no pattern matches it.
    items.append({itemBegin, end});
    return items;
}

const QRegularExpression &plainIdentifier()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

const QRegularExpression &qualifiedColumn()
{
    static const QRegularExpression re(QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_]*\\.)*([A-Za-z_][A-Za-z0-9_]*)$"));
    return re;
}

// "expression [AS] alias": the alias is the last word when something stands before it.
const QRegularExpression &aliasedItem()
{
    // The first group is lazy so that an optional AS falls outside it: "A.X + 1 AS TOTAL" gives
    // "A.X + 1" and TOTAL, where a greedy group would keep the AS.
    static const QRegularExpression re(QStringLiteral("^(.*?\\S)\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*)$"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// Appends clauses to a copy of the stored SQL and collects their parameters. It holds the options
// by reference, so they must outlive it, and addOrdering must come after the last condition.
class QueryWriter
{
public:
    QueryWriter(const QString &storedSql, const QbeQueryOptions &options) : m_options(options)
    {
        m_text = storedSql;
        // Ends the stored text's last line, since otherwise a closing "--" comment would swallow
        // the first clause.
        if (!m_text.isEmpty() && !m_text.endsWith(u'\n'))
            m_text += QStringLiteral("\r\n");
        m_dateSettings = FormatSettings::global();
        if (!options.dateFormat.trimmed().isEmpty())
            m_dateSettings.shortDateFormat = options.dateFormat;
    }

    void addCompany(const QString &expression)
    {
        int32_t code = 0;
        if (!TryStrToInt(m_options.company.trimmed(), code))
            throw EConvertError(QStringLiteral("'%1' no es un código de empresa válido").arg(m_options.company));
        addLine(expression + QStringLiteral(" = ") + marker(Variant(code), ftInteger));
    }

    // Writes one clause; the operands are converted and numbered on the way, so a bad value raises
    // before the line is added. With upperCase set, Equal on a text column A.NOM gives
    // "UPPER(A.NOM) = UPPER(:qbe1)"; other kinds ignore the option.
    void addCondition(const QbeCondition &condition, const QbeField &field, const QString &expression)
    {
        const ValueKind kind = valueKindOf(field.type);
        const bool upper = m_options.upperCase && kind == ValueKind::Text;
        const QString target = upper ? QStringLiteral("UPPER(%1)").arg(expression) : expression;
        // Both sides are upper-cased by the server, so that letters beyond ASCII follow its rules.
        const auto compared = [upper](const QString &marker) {
            return upper ? QStringLiteral("UPPER(%1)").arg(marker) : marker;
        };
        const auto value = [&](const QString &text) { return compared(marker(convert(text, field, kind), paramType(kind))); };
        switch (condition.op) {
        case QbeOperator::None:
            return;
        case QbeOperator::Equal:
            return addLine(target + QStringLiteral(" = ") + value(condition.value));
        case QbeOperator::NotEqual:
            return addLine(target + QStringLiteral(" <> ") + value(condition.value));
        case QbeOperator::Less:
            return addLine(target + QStringLiteral(" < ") + value(condition.value));
        case QbeOperator::Greater:
            return addLine(target + QStringLiteral(" > ") + value(condition.value));
        case QbeOperator::Between: {
            // C++ does not fix the order in which the operands of + are evaluated; a statement of
            // its own gives the lower bound the lower :qbe number.
            const QString low = value(condition.value);
            return addLine(target + QStringLiteral(" BETWEEN ") + low + QStringLiteral(" AND ") + value(condition.valueTo));
        }
        case QbeOperator::StartsWith:
        case QbeOperator::Contains: {
            // The escape mark ! is doubled first, or the marks added for % and _ would be doubled
            // too. With Contains, "5%_a" becomes "%5!%!_a%"; StartsWith omits the leading %.
            QString text = requireText(condition.value, field);
            // The typed text is matched literally: its own % and _ are escaped.
            text.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
            const QString pattern = (condition.op == QbeOperator::Contains ? QStringLiteral("%") : QString()) + text + u'%';
            return addLine(target + QStringLiteral(" LIKE ") + compared(marker(Variant(pattern), ftString))
                           + QStringLiteral(" ESCAPE '!'"));
        }
        case QbeOperator::Empty:
            // The parentheses matter because the line is joined to others with AND, which binds
            // tighter than OR. For text, a value of blanks counts as empty too.
            if (kind == ValueKind::Text)
                return addLine(QStringLiteral("(%1 IS NULL OR TRIM(%1) = '')").arg(expression));
            return addLine(expression + QStringLiteral(" IS NULL"));
        }
    }

    void addOrdering(const QStringList &keys)
    {
        if (!keys.isEmpty())
            m_text += QStringLiteral(" order by ") + keys.join(QStringLiteral(", ")) + QStringLiteral("\r\n");
    }

    // Moves the text and parameters out, so the writer is spent afterwards.
    QbeQuery result() && { return {std::move(m_text), std::move(m_params)}; }

private:
    // Follows the kind, not the field's own type: an ftSmallint field gets an ftLargeint
    // parameter, matching the int64_t that convert returns.
    static TFieldType paramType(ValueKind kind)
    {
        switch (kind) {
        case ValueKind::Integer:
            return ftLargeint;
        case ValueKind::Float:
            return ftFloat;
        case ValueKind::Date:
            return ftDateTime;
        case ValueKind::Text:
            break;
        }
        return ftString;
    }

    // Blank text counts as missing, but text that passes comes back untrimmed: text comparisons
    // keep the blanks as typed, while numbers and dates are trimmed in convert.
    static QString requireText(const QString &text, const QbeField &field)
    {
        if (text.trimmed().isEmpty())
            throw EConvertError(QStringLiteral("Falta el valor de %1").arg(field.label));
        return text;
    }

    Variant convert(const QString &typed, const QbeField &field, ValueKind kind) const
    {
        const QString text = requireText(typed, field);
        // Both places are filled by a single arg call, so a "%2" inside the typed text is not
        // itself replaced.
        const auto invalid = [&] {
            return EConvertError(QStringLiteral("'%1' no es un valor válido para %2").arg(text, field.label));
        };
        switch (kind) {
        case ValueKind::Integer: {
            bool ok = false;
            const qlonglong number = text.trimmed().toLongLong(&ok);
            if (!ok)
                throw invalid();
            return Variant(int64_t(number));
        }
        case ValueKind::Float: {
            double number = 0;
            if (!TryStrToFloat(text.trimmed(), number))
                throw invalid();
            return Variant(number);
        }
        case ValueKind::Date: {
            TDateTime date;
            if (!TryStrToDate(text.trimmed(), date, m_dateSettings))
                throw invalid();
            return Variant::fromDate(date);
        }
        case ValueKind::Text:
            break;
        }
        return Variant(text);
    }

    QString marker(const Variant &value, TFieldType type)
    {
        // Count is read before CreateParam adds the entry, so names run qbe1, qbe2 and so on
        // without repeating.
        const QString name = QStringLiteral("qbe%1").arg(m_params.Count() + 1);
        TParam &param = m_params.CreateParam(type, name, ptInput);
        param.SetValue(value);
        return u':' + name;
    }

    void addLine(const QString &clause)
    {
        // The increment must stay left of && so that it happens on each call. Without a stored
        // WHERE the first line gets WHERE and later ones AND; with one, they all get AND.
        const bool first = m_clauses++ == 0 && !m_options.storedSqlHasWhere;
        m_text += (first ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + clause + QStringLiteral("\r\n");
    }

    const QbeQueryOptions &m_options;
    FormatSettings m_dateSettings;
    QString m_text;
    TParams m_params;
    int m_clauses = 0;
};

// The first match wins. The reference points into fields, so it holds only while that vector is
// unchanged.
const QbeField &findField(const QVector<QbeField> &fields, const QString &name)
{
    for (const QbeField &field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    throw Exception(QStringLiteral("La consulta no tiene el campo %1").arg(name));
}

// An empty expression means the column is absent; raising here keeps a clause without a left side
// out of the SQL.
QString expressionFor(const SelectList &select, const QString &columnName)
{
    const QString expression = select.expressionOf(columnName);
    if (expression.isEmpty())
        throw Exception(QStringLiteral("El campo %1 no está en la lista del SELECT").arg(columnName));
    return expression;
}

} // namespace

QString qbeOperatorCaption(QbeOperator op)
{
    switch (op) {
    case QbeOperator::None:
        return QStringLiteral("(Sin condición)");
    case QbeOperator::Equal:
        return QStringLiteral("Igual a");
    case QbeOperator::NotEqual:
        return QStringLiteral("Diferente de");
    case QbeOperator::Less:
        return QStringLiteral("Menor que");
    case QbeOperator::Greater:
        return QStringLiteral("Mayor que");
    case QbeOperator::Between:
        return QStringLiteral("Entre");
    case QbeOperator::StartsWith:
        return QStringLiteral("Comienza con");
    case QbeOperator::Contains:
        return QStringLiteral("Contiene");
    case QbeOperator::Empty:
        return QStringLiteral("Vacío");
    }
    return {};
}

// Uses the same kinds as the writer, so the pattern operators are offered only where LIKE gets a
// text column.
QVector<QbeOperator> qbeOperatorsFor(TFieldType type)
{
    QVector<QbeOperator> ops = {QbeOperator::None,    QbeOperator::Equal,   QbeOperator::NotEqual,
                                QbeOperator::Less,    QbeOperator::Greater, QbeOperator::Between};
    if (valueKindOf(type) == ValueKind::Text)
        ops << QbeOperator::StartsWith << QbeOperator::Contains;
    ops << QbeOperator::Empty;
    return ops;
}

bool qbeOperatorTakesValue(QbeOperator op)
{
    return op != QbeOperator::None && op != QbeOperator::Empty;
}

void QbeSelection::clear()
{
    conditions.clear();
    orderings.clear();
}

// Gives the first condition on the field, or null when there is none; the pointer goes stale once
// conditions changes.
const QbeCondition *QbeSelection::conditionOf(const QString &fieldName) const
{
    for (const QbeCondition &condition : conditions)
        if (condition.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &condition;
    return nullptr;
}

// Keywords and commas are located in the masked copy, and the expressions are cut from the other.
// Text with no SELECT at the outer level gives an empty list, in which no column is found; a name
// listed twice keeps its last expression.
SelectList SelectList::parse(const QString &sql)
{
    SelectList list;
    const ScannedSql scanned = scan(sql);
    const qsizetype select = findKeyword(scanned.masked, QStringLiteral("SELECT"), 0);
    if (select < 0)
        return list;
    qsizetype begin = select + 6;
    const qsizetype from = findKeyword(scanned.masked, QStringLiteral("FROM"), begin);
    const qsizetype end = from < 0 ? scanned.masked.size() : from;
    const qsizetype distinct = findKeyword(scanned.masked, QStringLiteral("DISTINCT"), begin);
    // DISTINCT counts only straight after SELECT. Left in, it would become part of the first
    // column's expression.
    if (distinct >= 0 && scanned.masked.mid(begin, distinct - begin).trimmed().isEmpty())
        begin = distinct + 8;
    for (const auto &[itemBegin, itemEnd] : splitItems(scanned.masked, begin, end)) {
        const QString item = scanned.clean.mid(itemBegin, itemEnd - itemBegin).trimmed();
        const QString maskedItem = scanned.masked.mid(itemBegin, itemEnd - itemBegin).trimmed();
        if (item == u'*' || item.endsWith(QStringLiteral(".*"))) {
            list.m_star = true;
            continue;
        }
        if (const auto column = qualifiedColumn().match(item); column.hasMatch()) {
            list.m_expressions.insert(column.captured(1).toUpper(), item);
            continue;
        }
        // The alias must lie outside quoted text: match on the masked copy, cut the original.
        if (const auto aliased = aliasedItem().match(maskedItem); aliased.hasMatch()) {
            // Both copies trim alike, so a length measured in one cuts the other: "'a b' AS C"
            // files the expression 'a b' under C.
            const QString expression = item.left(aliased.capturedLength(1));
            list.m_expressions.insert(aliased.captured(2).toUpper(), expression);
        }
    }
    return list;
}

QString SelectList::expressionOf(const QString &columnName) const
{
    // A listed column wins over the star. Under a star the name itself goes into the SQL, so
    // anything but a plain identifier gives an empty result.
    const QString expression = m_expressions.value(columnName.toUpper());
    if (expression.isEmpty() && m_star && plainIdentifier().match(columnName).hasMatch())
        return columnName;
    return expression;
}

// With company 3, one Equal condition and no stored WHERE, the text gains a WHERE line on :qbe1
// and an AND line on :qbe2. A given company needs COD_EMPR in the SELECT list, or the build
// raises.
QbeQuery buildQbeQuery(const QString &storedSql, const QbeSelection &selection, const QVector<QbeField> &fields,
                       const QbeQueryOptions &options)
{
    const SelectList select = SelectList::parse(storedSql);
    QueryWriter writer(storedSql, options);
    if (!options.company.trimmed().isEmpty())
        writer.addCompany(expressionFor(select, QStringLiteral("COD_EMPR")));
    for (const QbeCondition &condition : selection.conditions) {
        // Skipped before the lookup, so an unset condition on an unknown field does not raise.
        if (condition.op == QbeOperator::None)
            continue;
        const QbeField &field = findField(fields, condition.fieldName);
        writer.addCondition(condition, field, expressionFor(select, field.name));
    }
    QStringList keys;
    for (const QbeOrdering &ordering : selection.orderings) {
        const QbeField &field = findField(fields, ordering.fieldName);
        // Sorts by the expression behind the column, not by its alias.
        keys << expressionFor(select, field.name) + (ordering.descending ? QStringLiteral(" desc") : QString());
    }
    writer.addOrdering(keys);
    return std::move(writer).result();
}
