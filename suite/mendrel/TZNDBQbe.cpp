/*
 * Every query starts from the SQL text captured at binding, so the conditions of one selection do
 * not pile up on those of the last. A click passes from Click to runSelection, which gives the
 * modal dialog the usable fields and a callback leading to reopen. There the text and parameters
 * are swapped, and the former ones are put back if opening fails. Kquery takes the same path
 * without the dialog; both need SetDataset first.
 */
#include "TZNDBQbe.h"

#include "QbeDialog.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"

#include <QScopeGuard>

namespace {

bool isAuditColumn(const QString &fieldName)
{
    static const QStringList audit = {QStringLiteral("ACT_USUA"), QStringLiteral("ACT_HORA"), QStringLiteral("ACT_ESTA")};
    // Upper-casing first makes the match ignore case: "act_hora" is found as ACT_HORA.
    return audit.contains(fieldName.toUpper());
}

bool isLargeObject(TFieldType type)
{
    switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftWideMemo:
    case ftBytes:
    case ftVarBytes:
    case ftOraBlob:
    case ftOraClob:
        return true;
    default:
        return false;
    }
}

} // namespace

TZNDBQbe::TZNDBQbe(QWidget *parent, const QString &name) : TSpeedButton(parent, name)
{
}

void TZNDBQbe::SetDataset(TClientDataSet *dataSet)
{
    m_dataSet = dataSet;
    // A later change to the dataset's own text is not seen here; only another SetDataset call
    // renews the stored text.
    m_storedSql = dataSet ? dataSet->CommandText() : QString();
}

void TZNDBQbe::Inicializar(bool todosCampos)
{
    m_allFields = todosCampos;
    m_selection.clear();
}

void TZNDBQbe::Kquery(const QString &condition)
{
    if (!m_dataSet)
        throw Exception(QStringLiteral("%1: no tiene una consulta asignada").arg(objectName()));
    // The condition is glued on with no separator, so it must bring its own leading space: "SELECT
    // A FROM T" needs " WHERE A = 1".
    reopen({m_storedSql + condition, TParams()});
}

void TZNDBQbe::Click()
{
    // The result is ignored, so OnClick follows a cancelled dialog too; an exception raised here
    // skips it.
    runSelection();
    TSpeedButton::Click();
}

bool TZNDBQbe::runSelection()
{
    if (!m_dataSet)
        throw Exception(QStringLiteral("%1: no tiene una consulta asignada").arg(objectName()));
    const QVector<QbeField> fields = offeredFields();
    const QbeQueryOptions options{componentTag(this) != 0, m_upperCase, m_dateFormat, m_company};
    const auto accept = [&](const QbeSelection &selection) {
        // Reopening comes before the choices are stored: if it throws, m_selection keeps the last
        // selection that worked.
        reopen(buildQbeQuery(m_storedSql, selection, fields, options));
        m_selection = selection;
    };
    TFrmQbeSeleccion *dialog = TForm::Create<TFrmQbeSeleccion>(parentForm(this), fields, m_selection, accept);
    const auto freeDialog = qScopeGuard([dialog] { dialog->Free(); });
    return dialog->ShowModal() == mrOk;
}

QVector<QbeField> TZNDBQbe::offeredFields() const
{
    const SelectList select = SelectList::parse(m_storedSql);
    QVector<QbeField> fields;
    for (TField *field : m_dataSet->Fields()) {
        if (field->FieldKind() != fkData || isLargeObject(field->DataType()))
            continue;
        if (!m_allFields && isAuditColumn(field->FieldName()))
            continue;
        // A column with no expression found in the stored select list is not offered.
        if (select.expressionOf(field->FieldName()).isEmpty())
            continue;
        fields.append({field->FieldName(), field->DisplayLabel(), field->DataType()});
    }
    return fields;
}

void TZNDBQbe::reopen(const QbeQuery &query)
{
    // A selection the server refuses leaves the dataset as it was: its text, its parameters
    // and (fetched again) its rows.
    const QbeQuery previous{m_dataSet->CommandText(), m_dataSet->Params()};
    // Has to be read before Close, or it would always be false.
    const bool wasOpen = m_dataSet->Active();
    m_dataSet->Close();
    try {
        setQuery(query);
        m_dataSet->Open();
    } catch (...) {
        setQuery(previous);
        if (wasOpen)
            reopenAfterRefusal();
        // The handler inside reopenAfterRefusal has ended by now, so this passes on the first
        // refusal, not a second one.
        throw;
    }
}

void TZNDBQbe::reopenAfterRefusal()
{
    // The refusal is what the user is told; a server that now fails the previous selection too
    // leaves the dataset closed on it.
    try {
        m_dataSet->Open();
    } catch (const Exception &) {
    }
}

void TZNDBQbe::setQuery(const QbeQuery &query)
{
    m_dataSet->SetCommandText(query.commandText);
    // The text's markers are the query's parameters now; give each its typed value.
    for (int i = 0; i < query.params.Count(); ++i) {
        const TParam &source = query.params[i];
        TParam &target = m_dataSet->ParamByName(source.Name());
        target.SetDataType(source.DataType());
        target.SetParamType(source.ParamType());
        target.SetValue(source.Value());
    }
}
