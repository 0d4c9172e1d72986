#pragma once

#include "platform/data/FieldTypes.h"
#include "platform/data/Param.h"

#include <QHash>
#include <QString>
#include <QVector>

// What the user chose in the query-by-example dialog, and how it becomes SQL: conditions and
// orderings by field name; values stay text until the query is built.

enum class QbeOperator { None, Equal, NotEqual, Less, Greater, Between, StartsWith, Contains, Empty };

// The caption the dialog shows ("Igual a", ...); None is "(Sin condición)".
QString qbeOperatorCaption(QbeOperator op);
// The operators that fit a field kind, None first: text fields add starts with and contains.
QVector<QbeOperator> qbeOperatorsFor(TFieldType type);
// Whether the operator reads the first value, and the second (Between only).
bool qbeOperatorTakesValue(QbeOperator op);

// A field the dialog offers, as it stood when the dialog opened (the dataset may make new field
// objects when it reopens).
struct QbeField
{
    QString name;
    QString label;
    TFieldType type = ftUnknown;
};

struct QbeCondition
{
    QString fieldName;
    QbeOperator op = QbeOperator::None;
    QString value;
    QString valueTo; // upper bound of Between
};

struct QbeOrdering
{
    QString fieldName;
    bool descending = false;
};

struct QbeSelection
{
    QVector<QbeCondition> conditions; // conditions with QbeOperator::None are ignored
    QVector<QbeOrdering> orderings;   // in the order the user chose them

    void clear();
    const QbeCondition *conditionOf(const QString &fieldName) const;
};

// The result columns of a SELECT's list and their SQL expressions: "A.COD_CCOS" gives
// COD_CCOS -> A.COD_CCOS, "X AS Y" or "X Y" gives Y -> X. Names compare without regard to case.
class SelectList
{
public:
    // Reads the list between the first SELECT and its FROM, at the outer level of parentheses;
    // quoted text and comments are skipped.
    static SelectList parse(const QString &sql);

    // Empty when the list has no such column; with a "*" in the list, a plain identifier is
    // its own expression.
    QString expressionOf(const QString &columnName) const;

private:
    QHash<QString, QString> m_expressions; // upper-case column name -> expression
    bool m_star = false;
};

struct QbeQueryOptions
{
    bool storedSqlHasWhere = false; // the first condition starts with AND, else with WHERE
    bool upperCase = false;         // text compares in upper case on both sides
    QString dateFormat;             // how date values are typed; empty: the global short format
    QString company;                // company text; not empty adds the company condition
};

struct QbeQuery
{
    QString commandText;
    TParams params; // :qbe1, :qbe2, ... with typed values
};

// Builds the command text of a selection: the stored SQL, one line per condition with its
// value as a parameter, the company condition on the COD_EMPR column (also a parameter) and,
// last, one lower-case "order by" line. Field names come only from fields; their expressions
// from the stored SQL's SELECT list. Raises EConvertError naming the field's label for a value
// that does not fit the field, and Exception for a field the dataset or its SELECT list lacks.
QbeQuery buildQbeQuery(const QString &storedSql, const QbeSelection &selection, const QVector<QbeField> &fields,
                       const QbeQueryOptions &options);
