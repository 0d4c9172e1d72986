/*
 * Edits a query selection: one row of operator and values for each field, and a list of orderings.
 * showSelection() writes a QbeSelection into the controls and Seleccion() reads one back, so the
 * controls themselves hold the state while the dialog is open. On accepting, the result is handed
 * to the callback given at construction, which may refuse it by throwing. The rows must exist
 * before events are bound and the first selection shown, as both walk m_rows.
 */
#include "QbeDialog.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Each ordering in the list carries its field name and direction as item data. Seleccion() reads
// these and not the visible text, which holds the label.
constexpr int fieldNameRole = Qt::UserRole;
constexpr int descendingRole = Qt::UserRole + 1;

TBitBtn *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new TBitBtn(parent, name);
    button->SetCaption(caption);
    return button;
}

} // namespace

TFrmQbeSeleccion::TFrmQbeSeleccion(QObject *owner, const QVector<QbeField> &fields, const QbeSelection &selection,
                                   AcceptSelection accept)
    : TForm(owner), m_fields(fields), m_accept(std::move(accept))
{
    setObjectName(QStringLiteral("FrmQbeSeleccion"));
    buildLayout();
    bindEvents();
    showSelection(selection);
}

void TFrmQbeSeleccion::buildLayout()
{
    SetCaption(QStringLiteral("Selección y ordenamientos"));
    SetBorderStyle(bsDialog);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildConditions(), 1);
    layout->addWidget(buildOrderings());
    layout->addWidget(buildButtons());
    resize(640, 520);
}

QWidget *TFrmQbeSeleccion::buildConditions()
{
    auto *group = new QGroupBox(QStringLiteral("Condiciones"), this);
    auto *scroll = new QScrollArea(group);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *grid = new QWidget(scroll);
    auto *rows = new QGridLayout(grid);
    int line = 0;
    for (const QbeField &field : m_fields) {
        FieldRow row;
        row.field = field;
        auto *label = new TLabel(grid, QStringLiteral("Lbl_") + field.name);
        label->SetCaption(field.label);
        row.op = new TComboBox(grid, QStringLiteral("CmbOperador_") + field.name);
        QStringList captions;
        for (QbeOperator op : qbeOperatorsFor(field.type))
            captions << qbeOperatorCaption(op);
        // The captions follow the order of qbeOperatorsFor(), and the combo box's index is later
        // used to look the operator up in that same list. Sorting or filtering the captions alone
        // would select wrong operators.
        row.op->SetItems(captions);
        row.value = new TEdit(grid, QStringLiteral("EdtValor_") + field.name);
        auto *and_ = new TLabel(grid, QStringLiteral("LblY_") + field.name);
        and_->SetCaption(QStringLiteral("y"));
        row.valueTo = new TEdit(grid, QStringLiteral("EdtHasta_") + field.name);
        rows->addWidget(label, line, 0);
        rows->addWidget(row.op, line, 1);
        rows->addWidget(row.value, line, 2);
        rows->addWidget(and_, line, 3);
        rows->addWidget(row.valueTo, line, 4);
        m_rows << row;
        ++line;
    }
    // An empty last row takes the spare height, which keeps the field rows together at the top.
    rows->setRowStretch(line, 1);
    scroll->setWidget(grid);
    auto *box = new QVBoxLayout(group);
    box->addWidget(scroll);
    return group;
}

QWidget *TFrmQbeSeleccion::buildOrderings()
{
    auto *group = new QGroupBox(QStringLiteral("Ordenamientos"), this);
    m_orderField = new TComboBox(group, QStringLiteral("CmbCampoOrden"));
    QStringList labels;
    for (const QbeField &field : m_fields)
        labels << field.label;
    // In the order of m_fields, so that the chosen index leads straight back to the field.
    m_orderField->SetItems(labels);
    m_orderDirection = new TComboBox(group, QStringLiteral("CmbDireccion"));
    // The order is relied on: BtnAgregarOrdenClick takes index 1 as descending.
    m_orderDirection->SetItems({QStringLiteral("Ascendente"), QStringLiteral("Descendente")});
    m_orderDirection->SetItemIndex(0);
    m_addOrder = makeButton(group, QStringLiteral("BtnAgregarOrden"), QStringLiteral("A&gregar"));
    m_orderList = new QListWidget(group);
    nameControl(m_orderList, QStringLiteral("LstOrden"));
    m_removeOrder = makeButton(group, QStringLiteral("BtnQuitarOrden"), QStringLiteral("&Quitar"));
    m_orderUp = makeButton(group, QStringLiteral("BtnSubirOrden"), QStringLiteral("&Subir"));
    m_orderDown = makeButton(group, QStringLiteral("BtnBajarOrden"), QStringLiteral("&Bajar"));

    auto *layout = new QGridLayout(group);
    layout->addWidget(m_orderField, 0, 0);
    layout->addWidget(m_orderDirection, 0, 1);
    layout->addWidget(m_addOrder, 0, 2);
    layout->addWidget(m_orderList, 1, 0, 3, 2);
    layout->addWidget(m_removeOrder, 1, 2);
    layout->addWidget(m_orderUp, 2, 2);
    layout->addWidget(m_orderDown, 3, 2);
    m_orderList->setMaximumHeight(110);
    return group;
}

QWidget *TFrmQbeSeleccion::buildButtons()
{
    auto *bar = new QWidget(this);
    m_clear = makeButton(bar, QStringLiteral("BtnLimpiar"), QStringLiteral("&Limpiar"));
    m_ok = makeButton(bar, QStringLiteral("BtnAceptar"), QStringLiteral("&Aceptar"));
    m_ok->SetDefault(true);
    // mrOk would close the dialog; BtnAceptarClick resets it when the selection is refused.
    m_ok->SetModalResult(mrOk);
    m_cancel = makeButton(bar, QStringLiteral("BtnCancelar"), QStringLiteral("&Cancelar"));
    m_cancel->SetCancel(true);
    m_cancel->SetModalResult(mrCancel);
    auto *layout = new QHBoxLayout(bar);
    layout->addWidget(m_clear);
    layout->addStretch(1);
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    return bar;
}

void TFrmQbeSeleccion::bindEvents()
{
    // The row is captured by copy, as the loop's reference must not be kept. The copy points to
    // the same controls, so it stays valid as long as they do.
    for (const FieldRow &row : m_rows)
        row.op->OnChange = [this, row](TObject *) { followOperator(row); };
    m_ok->OnClick = bind(this, &TFrmQbeSeleccion::BtnAceptarClick);
    m_clear->OnClick = bind(this, &TFrmQbeSeleccion::BtnLimpiarClick);
    m_addOrder->OnClick = bind(this, &TFrmQbeSeleccion::BtnAgregarOrdenClick);
    m_removeOrder->OnClick = bind(this, &TFrmQbeSeleccion::BtnQuitarOrdenClick);
    m_orderUp->OnClick = bind(this, &TFrmQbeSeleccion::BtnSubirOrdenClick);
    m_orderDown->OnClick = bind(this, &TFrmQbeSeleccion::BtnBajarOrdenClick);
}

void TFrmQbeSeleccion::showSelection(const QbeSelection &selection)
{
    for (const FieldRow &row : m_rows) {
        const QbeCondition *condition = selection.conditionOf(row.field.name);
        const QVector<QbeOperator> ops = qbeOperatorsFor(row.field.type);
        // indexOf gives -1 for an operator this field type doesn't offer, and max turns that into
        // the first entry. A field without a condition gets the first entry too, which means "no
        // condition" only while qbeOperatorsFor() lists None first.
        row.op->SetItemIndex(condition ? std::max(0, int(ops.indexOf(condition->op))) : 0);
        row.value->SetText(condition ? condition->value : QString());
        row.valueTo->SetText(condition ? condition->valueTo : QString());
        // Called directly, so that the edits are enabled correctly whether or not setting the
        // index raises OnChange.
        followOperator(row);
    }
    // Cleared first, because this method also runs on a dialog already in use, from
    // BtnLimpiarClick.
    m_orderList->clear();
    for (const QbeOrdering &ordering : selection.orderings)
        addOrdering(ordering);
    if (!m_fields.isEmpty())
        m_orderField->SetItemIndex(0);
}

void TFrmQbeSeleccion::followOperator(const FieldRow &row)
{
    // An index outside the list, such as -1 with nothing chosen, counts as None.
    const QbeOperator op = qbeOperatorsFor(row.field.type).value(row.op->ItemIndex(), QbeOperator::None);
    row.value->setEnabled(qbeOperatorTakesValue(op));
    row.valueTo->setEnabled(op == QbeOperator::Between);
}

QbeSelection TFrmQbeSeleccion::Seleccion() const
{
    QbeSelection selection;
    for (const FieldRow &row : m_rows) {
        const QbeOperator op = qbeOperatorsFor(row.field.type).value(row.op->ItemIndex(), QbeOperator::None);
        if (op == QbeOperator::None)
            continue;
        // The second value is taken only for Between. Text left in its disabled edit after the
        // user moves from Between to another operator would otherwise go along unseen.
        selection.conditions.append({row.field.name, op, row.value->Text(),
                                     op == QbeOperator::Between ? row.valueTo->Text() : QString()});
    }
    // The orderings come out in the order of the list, which is what the up and down buttons
    // change.
    for (int i = 0; i < m_orderList->count(); ++i) {
        const QListWidgetItem *item = m_orderList->item(i);
        selection.orderings.append({item->data(fieldNameRole).toString(), item->data(descendingRole).toBool()});
    }
    return selection;
}

void TFrmQbeSeleccion::BtnAceptarClick(TObject *)
{
    try {
        m_accept(Seleccion());
    } catch (...) {
        // Keep the dialog open so that the user can mend the choice the error names.
        SetModalResult(mrNone);
        // Rethrown so that the error still reaches the user; it is caught here only to reset the
        // modal result.
        throw;
    }
}

void TFrmQbeSeleccion::BtnLimpiarClick(TObject *)
{
    // Only the controls are emptied. The callback hears nothing of it until the user accepts.
    showSelection(QbeSelection());
}

void TFrmQbeSeleccion::BtnAgregarOrdenClick(TObject *)
{
    const int index = m_orderField->ItemIndex();
    if (index < 0 || index >= m_fields.size())
        return;
    const QString name = m_fields[index].name;
    // Drops an earlier ordering by the same field, so adding it again moves it to the end with the
    // new direction. Taking row i shifts the later rows up by one, and i-- makes the loop look at
    // that position again.
    for (int i = 0; i < m_orderList->count(); ++i)
        if (m_orderList->item(i)->data(fieldNameRole).toString() == name)
            delete m_orderList->takeItem(i--);
    addOrdering({name, m_orderDirection->ItemIndex() == 1});
}

void TFrmQbeSeleccion::BtnQuitarOrdenClick(TObject *)
{
    // takeItem hands over ownership, so the item must be deleted here. With no row selected it
    // returns null, and deleting null does nothing.
    delete m_orderList->takeItem(m_orderList->currentRow());
}

void TFrmQbeSeleccion::BtnSubirOrdenClick(TObject *)
{
    moveOrdering(-1);
}

void TFrmQbeSeleccion::BtnBajarOrdenClick(TObject *)
{
    moveOrdering(1);
}

void TFrmQbeSeleccion::addOrdering(const QbeOrdering &ordering)
{
    auto *item = new QListWidgetItem(labelOf(ordering.fieldName)
                                     + (ordering.descending ? QStringLiteral(" (Descendente)")
                                                            : QStringLiteral(" (Ascendente)")));
    item->setData(fieldNameRole, ordering.fieldName);
    item->setData(descendingRole, ordering.descending);
    m_orderList->addItem(item);
}

// Moves past either end are ignored: with three entries, row 2 and step 1 give target 3, and
// nothing happens.
void TFrmQbeSeleccion::moveOrdering(int step)
{
    const int row = m_orderList->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_orderList->count())
        return;
    // The target holds in both directions, since it is the place in the finished list. From A, B,
    // C with row 0 and step 1, taking A leaves B, C, and inserting at 1 gives B, A, C.
    QListWidgetItem *item = m_orderList->takeItem(row);
    m_orderList->insertItem(target, item);
    // Selects the moved entry again, so that repeated clicks carry the same one further.
    m_orderList->setCurrentRow(target);
}

// Case is ignored in the comparison. A name that matches no field is shown as it is, so an
// ordering by a field not offered here still appears in the list and can be removed.
QString TFrmQbeSeleccion::labelOf(const QString &fieldName) const
{
    for (const QbeField &field : m_fields)
        if (field.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return field.label;
    return fieldName;
}
