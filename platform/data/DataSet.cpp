/*
 * Holds the fetched rows in memory, moves a cursor over them and tells controls and event handlers
 * what changed. Open takes the rows from fetchRows, binds the fields and stands on the first row;
 * later moves set bof and eof and then go through scrollTo. A field read arrives at fieldValue and
 * ends in recordValue, which takes data fields from the packet and other kinds from the values
 * OnCalcFields wrote through setFieldValue. A field's m_column is thus a packet column or a
 * calculated slot, and holds only from binding until releaseFields.
 */
#include "DataSet.h"

#include "DataPacket.h"
#include "DataSetError_p.h"
#include "SameName_p.h"
#include "ValueStorage_p.h"

#include <QStringView>

namespace {

bool isComputed(const TField *field)
{
    return field->FieldKind() != fkData;
}

// Whole-value comparisons of fixed-width text ignore the blanks the server padded it with.
QStringView withoutPadding(QStringView text)
{
    qsizetype length = text.size();
    // Only trailing spaces go: "AB  " shrinks from length 4 to 2, and a text of blanks alone
    // becomes empty.
    while (length > 0 && text[length - 1] == u' ')
        --length;
    return text.first(length);
}

// A partial comparison asks only for a prefix and takes the key as it stands, blanks included. A
// whole comparison of fixed-width text strips both sides, so a stored "AB  " equals the key "AB".
bool textMatches(QStringView text, QStringView key, bool fixedChar, TLocateOptions options)
{
    const Qt::CaseSensitivity cs = options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (options.testFlag(loPartialKey))
        return text.startsWith(key, cs);
    if (fixedChar) {
        text = withoutPadding(text);
        key = withoutPadding(key);
    }
    return text.compare(key, cs) == 0;
}

} // namespace

struct TDataSet::Impl
{
    explicit Impl(TDataSet *dataSet) : q(dataSet) {}

    TDataSet *q;
    DataPacket rows;
    QVector<TField *> persistentFields; // declared by the owner, in the order they were attached
    QVector<TField *> defaultFields;    // made from the result columns while open; owned here
    QVector<TField *> spareFields;      // the default fields of the last opening, made over by the next
    bool active = false;
    quint64 openings = 0; // counts the opens, so that a bookmark knows its own
    TDataSetState state = dsInactive;
    int current = -1;
    bool bof = true;
    bool eof = true;
    int calcSlots = 0;
    QVector<Variant> currentCalc; // calculated values of the current row
    // The row and the values OnCalcFields works on: another row than the current one while
    // valueAt computes that row's calculated fields.
    int calcRecord = -1;
    QVector<Variant> *calcTarget = &currentCalc;
    int disableCount = 0;
    bool activeChangedWhileDisabled = false;

    const QVector<TField *> &fields() const
    {
        return persistentFields.isEmpty() ? defaultFields : persistentFields;
    }
    // Field reads must follow the row being calculated: computing row 7 while standing on row 2
    // would otherwise use the data of row 2.
    int readRecord() const { return calcRecord >= 0 ? calcRecord : current; }

    void checkActive() const
    {
        if (!active)
            throw dataSetError(q, QStringLiteral("Cannot perform this operation on a closed dataset"));
    }

    // first is how the caller counts: 0 for record indexes, 1 for record numbers.
    void checkRecord(int record, int first) const
    {
        // The index is always 0-based; first only shifts the message. With 5 rows and first 1,
        // index 5 is reported as "Record 6 is out of range (1 to 5)".
        if (record < 0 || record >= rows.rowCount())
            throw dataSetError(q, QStringLiteral("Record %1 is out of range (%2 to %3)")
                                      .arg(record + first)
                                      .arg(first)
                                      .arg(rows.rowCount() - 1 + first));
    }

    void checkOwnField(const TField *field) const
    {
        if (!field || field->DataSet() != q)
            throw dataSetError(q, QStringLiteral("Field '%1' does not belong to this dataset")
                                      .arg(field ? field->FieldName() : QString()));
    }

    // Puts the calculation target and state back however OnCalcFields ends.
    struct CalcScope
    {
        // Scopes can nest: a handler that asks valueAt for a calculated field of another row
        // starts a second calculation, and the first must then go on with its own row and target.
        CalcScope(Impl &d, int record, QVector<Variant> &target)
            : d(d), savedRecord(d.calcRecord), savedTarget(d.calcTarget), savedState(d.state)
        {
            d.calcRecord = record;
            d.calcTarget = &target;
            d.state = dsCalcFields;
        }
        ~CalcScope()
        {
            d.calcRecord = savedRecord;
            d.calcTarget = savedTarget;
            d.state = savedState;
        }
        CalcScope(const CalcScope &) = delete;
        CalcScope &operator=(const CalcScope &) = delete;

        Impl &d;
        int savedRecord;
        QVector<Variant> *savedTarget;
        TDataSetState savedState;
    };

    void calculate(int record, QVector<Variant> &target)
    {
        // A slot the handler does not set reads as null instead of keeping the previous row's
        // value. The fill also sizes the vector, which is needed without a handler too, because
        // recordValue indexes it.
        target.fill(Variant::null(), calcSlots);
        if (calcSlots == 0 || !q->OnCalcFields)
            return;
        CalcScope scope(*this, record, target);
        q->OnCalcFields(q);
    }

    // Positions on a row: its calculated fields, the controls, then AfterScroll.
    void scrollTo(int record)
    {
        current = record;
        try {
            calculate(record, currentCalc);
        } catch (...) {
            // The cursor has already moved, so controls must hear of it before the exception goes
            // on; AfterScroll is skipped.
            notifyRecordChanged();
            throw;
        }
        notifyRecordChanged();
        if (q->AfterScroll)
            q->AfterScroll(q);
    }

    // Computed values of the row being read are at hand in calcTarget. For another row
    // OnCalcFields runs into a temporary vector, which leaves currentCalc and the cursor
    // untouched.
    Variant recordValue(int record, const TField *field)
    {
        if (!isComputed(field))
            return field->coerce(rows.value(record, field->m_column));
        if (record == readRecord())
            return calcTarget->at(field->m_column);
        QVector<Variant> values;
        calculate(record, values);
        return values.at(field->m_column);
    }

    bool matches(int record, const TField *field, const Variant &key, TLocateOptions options)
    {
        const bool textField = storageOf(field->DataType()) == ValueStorage::Text;
        // The m_column of a computed field is a slot number; used as a packet column it would pick
        // an unrelated one or run past the end.
        const ColumnDef *column = isComputed(field) ? nullptr : &rows.columns()[field->m_column];
        if (textField && column && storageOf(column->dataType) == ValueStorage::Text) {
            if (rows.isNull(record, field->m_column))
                return key.isEmptyOrNull();
            if (key.isEmptyOrNull())
                return false;
            const bool fixedChar = field->FixedChar() || column->dataType == ftFixedChar;
            return textMatches(rows.textView(record, field->m_column), key.toString(), fixedChar, options);
        }
        const Variant value = recordValue(record, field);
        if (value.isEmptyOrNull() || key.isEmptyOrNull())
            return value.isEmptyOrNull() && key.isEmptyOrNull();
        if (textField)
            return textMatches(value.toString(), key.toString(), field->FixedChar(), options);
        return value == key;
    }

    void bindFields()
    {
        if (persistentFields.isEmpty()) {
            makeDefaultFields();
            return;
        }
        // Computed fields are numbered apart from the packet columns. With Id, Total (calculated),
        // Name and Note (calculated), Total gets slot 0, Note slot 1 and calcSlots ends at 2,
        // while Id and Name get their positions in the packet.
        calcSlots = 0;
        for (TField *field : std::as_const(persistentFields)) {
            if (isComputed(field)) {
                field->m_column = calcSlots++;
                continue;
            }
            field->m_column = rows.columnIndex(field->FieldName());
            // Earlier fields may be bound by now; Open catches this and undoes them through
            // releaseFields.
            if (field->m_column < 0)
                throw dataSetError(q, QStringLiteral("Field '%1' not found").arg(field->FieldName()));
        }
    }

    void makeDefaultFields()
    {
        calcSlots = 0;
        const QVector<ColumnDef> &columns = rows.columns();
        // Fields are made over by position, so a pointer kept from the last opening stays usable
        // if the new result has that many columns, though its name and type may differ.
        const QVector<TField *> spare = std::exchange(spareFields, {});
        for (int i = 0; i < columns.size(); ++i) {
            TField *field = i < spare.size() ? spare[i] : new TField(q, QString(), ftUnknown);
            field->resetAsDefault(columns[i].name, columns[i].dataType, columns[i].size, columns[i].required);
            field->m_dataSet = q;
            field->m_column = i;
            defaultFields.append(field);
        }
        // With 5 spare fields and 3 columns, the last two are deleted. Their m_dataSet has been
        // null since releaseFields, so their destructors do not call detachField.
        for (qsizetype i = columns.size(); i < spare.size(); ++i)
            delete spare[i];
    }

    void releaseFields()
    {
        for (TField *field : std::as_const(persistentFields))
            field->m_column = -1;
        for (TField *field : std::as_const(defaultFields)) {
            field->m_dataSet = nullptr;
            field->m_column = -1;
        }
        // A second call, such as the destructor's after Close, finds no default fields; without
        // the test it would overwrite spareFields with an empty list and lose the fields kept
        // there.
        if (!defaultFields.isEmpty())
            spareFields = std::exchange(defaultFields, {});
        calcSlots = 0;
        currentCalc.clear();
    }

    // A close and a reopen while controls are disabled cancel out: the flag goes to true and back
    // to false, and EnableControls then emits only dataChanged.
    void notifyActiveChanged()
    {
        if (disableCount > 0)
            activeChangedWhileDisabled = !activeChangedWhileDisabled;
        else
            emit q->activeChanged(active);
    }

    void notifyRecordChanged()
    {
        if (disableCount == 0)
            emit q->recordChanged();
    }
};

TDataSet::TDataSet(QObject *owner, const QString &name) : TComponent(owner, name), d(std::make_unique<Impl>(this)) {}

TDataSet::~TDataSet()
{
    // Default fields of an open dataset move to spareFields here, so one qDeleteAll covers both
    // the open and the closed case. Declared fields are not deleted, only cut loose; otherwise
    // their destructors would call detachField on a dataset that is gone. Close is not called, so
    // its events do not run.
    d->releaseFields();
    qDeleteAll(d->spareFields);
    for (TField *field : std::as_const(d->persistentFields))
        field->m_dataSet = nullptr;
}

void TDataSet::Open()
{
    if (d->active)
        return;
    if (BeforeOpen)
        BeforeOpen(this);
    d->rows = fetchRows();
    try {
        d->bindFields();
    } catch (...) {
        d->releaseFields();
        d->rows = DataPacket();
        throw;
    }
    // Nothing is marked open until fetching and binding have succeeded, so a failed opening uses
    // up no opening number.
    d->active = true;
    ++d->openings;
    d->state = dsBrowse;
    d->bof = true;
    d->eof = d->rows.rowCount() == 0;
    d->current = d->eof ? -1 : 0;
    d->notifyActiveChanged();
    if (d->current >= 0)
        d->calculate(d->current, d->currentCalc);
    if (AfterOpen)
        AfterOpen(this);
    // AfterOpen may have closed the dataset, so its state is tested again.
    if (d->active && d->current >= 0 && AfterScroll)
        AfterScroll(this);
}

void TDataSet::Close()
{
    if (!d->active)
        return;
    // Rows and fields are still readable in BeforeClose, and an exception from it leaves the
    // dataset open. The handlers after the reset see a closed dataset without rows.
    if (BeforeClose)
        BeforeClose(this);
    d->active = false;
    d->state = dsInactive;
    d->current = -1;
    d->bof = d->eof = true;
    d->releaseFields();
    d->rows = DataPacket();
    d->notifyActiveChanged();
    if (AfterClose)
        AfterClose(this);
}

bool TDataSet::Active() const
{
    return d->active;
}

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

TDataSetState TDataSet::State() const
{
    return d->state;
}

void TDataSet::First()
{
    d->checkActive();
    d->bof = true;
    d->eof = d->rows.rowCount() == 0;
    if (!d->eof)
        d->scrollTo(0);
}

void TDataSet::Next()
{
    d->checkActive();
    // The last row stays current and only eof changes. With 3 rows, two calls reach the last one
    // and the third sets eof, which ends a loop that tests Eof.
    if (d->current < 0 || d->current >= d->rows.rowCount() - 1) {
        d->eof = true;
        return;
    }
    d->bof = d->eof = false;
    d->scrollTo(d->current + 1);
}

void TDataSet::Prior()
{
    d->checkActive();
    if (d->current <= 0) {
        d->bof = true;
        return;
    }
    d->bof = d->eof = false;
    d->scrollTo(d->current - 1);
}

void TDataSet::Last()
{
    d->checkActive();
    // Both flags are set before scrollTo, so that AfterScroll already sees them. Here eof is true
    // on arrival, while Next reaches the same row with eof still false.
    d->eof = true;
    d->bof = d->rows.rowCount() == 0;
    if (!d->bof)
        d->scrollTo(d->rows.rowCount() - 1);
}

bool TDataSet::Eof() const
{
    return d->eof;
}

bool TDataSet::Bof() const
{
    return d->bof;
}

bool TDataSet::IsEmpty() const
{
    return !d->active || d->rows.rowCount() == 0;
}

int TDataSet::RecordCount() const
{
    d->checkActive();
    return d->rows.rowCount();
}

int TDataSet::RecNo() const
{
    return d->active ? d->current + 1 : 0;
}

void TDataSet::SetRecNo(int recNo)
{
    d->checkActive();
    d->checkRecord(recNo - 1, 1);
    d->bof = d->eof = false;
    d->scrollTo(recNo - 1);
}

const QVector<TField *> &TDataSet::Fields() const
{
    return d->fields();
}

int TDataSet::FieldCount() const
{
    return int(d->fields().size());
}

TField *TDataSet::FindField(const QString &fieldName) const
{
    for (TField *field : d->fields())
        if (sameName(field->FieldName(), fieldName))
            return field;
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &fieldName) const
{
    if (TField *field = FindField(fieldName))
        return field;
    throw dataSetError(this, QStringLiteral("Field '%1' not found").arg(fieldName));
}

namespace {

QVector<TField *> fieldsOfList(const TDataSet &dataSet, const QString &fieldNames)
{
    QVector<TField *> fields;
    // Blanks around a name are dropped, so "A; B" works. Empty parts are kept: "A;" also looks up
    // an empty name, and FieldByName raises when no field has it.
    for (const QString &name : fieldNames.split(u';'))
        fields.append(dataSet.FieldByName(name.trimmed()));
    return fields;
}

} // namespace

Variant TDataSet::FieldValues(const QString &fieldNames) const
{
    const QVector<TField *> fields = fieldsOfList(*this, fieldNames);
    if (fields.size() == 1)
        return fields.first()->Value();
    VariantList values;
    for (const TField *field : fields)
        values.append(field->Value());
    return Variant(values);
}

// The search starts at the first row, wherever the cursor is, and stops at the first match.
// Without a match the cursor, bof and eof stay as they were and no scroll event runs.
bool TDataSet::Locate(const QString &keyFields, const Variant &keyValues, TLocateOptions options)
{
    d->checkActive();
    const QVector<TField *> fields = fieldsOfList(*this, keyFields);
    VariantList keys;
    // A single field accepts both 5 and a one-element array holding 5. Several fields need exactly
    // one value each, because keys[i] is compared with fields[i].
    if (fields.size() == 1)
        keys.append(keyValues.isArray() && keyValues.elements().size() == 1 ? keyValues.elements().first() : keyValues);
    else if (keyValues.isArray() && keyValues.elements().size() == fields.size())
        keys = keyValues.elements();
    else
        throw dataSetError(this, QStringLiteral("Locate on %1 fields needs an array of %1 values").arg(fields.size()));

    const int count = d->rows.rowCount();
    for (int record = 0; record < count; ++record) {
        bool found = true;
        for (int i = 0; found && i < fields.size(); ++i)
            found = d->matches(record, fields[i], keys[i], options);
        if (found) {
            d->bof = d->eof = false;
            d->scrollTo(record);
            return true;
        }
    }
    return false;
}

TBookmark TDataSet::GetBookmark() const
{
    return TBookmark{d->active ? d->current : -1, d->openings};
}

void TDataSet::GotoBookmark(const TBookmark &bookmark)
{
    d->checkActive();
    if (!BookmarkValid(bookmark))
        throw dataSetError(this, QStringLiteral("Record not found"));
    d->bof = d->eof = false;
    d->scrollTo(bookmark.record);
}

bool TDataSet::BookmarkValid(const TBookmark &bookmark) const
{
    // Record indexes start over with every opening, so a bookmark taken in opening 2 is refused in
    // opening 3 even if that index exists again.
    return d->active && bookmark.isValid() && bookmark.opening == d->openings && bookmark.record < d->rows.rowCount();
}

Variant TDataSet::valueAt(int record, const TField *field) const
{
    d->checkActive();
    d->checkOwnField(field);
    d->checkRecord(record, 0);
    return d->recordValue(record, field);
}

int TDataSet::currentRecord() const
{
    return d->active ? d->current : -1;
}

void TDataSet::DisableControls()
{
    ++d->disableCount;
}

void TDataSet::EnableControls()
{
    // Calls nest: after two DisableControls the first call here lowers the count from 2 to 1 and
    // returns, and the second reaches 0 and emits. A call at count 0 does nothing.
    if (d->disableCount == 0 || --d->disableCount > 0)
        return;
    if (std::exchange(d->activeChangedWhileDisabled, false))
        emit activeChanged(d->active);
    emit dataChanged();
}

bool TDataSet::ControlsDisabled() const
{
    return d->disableCount > 0;
}

const DataPacket &TDataSet::rows() const
{
    return d->rows;
}

void TDataSet::attachField(TField *field)
{
    d->persistentFields.append(field);
}

void TDataSet::detachField(TField *field)
{
    d->persistentFields.removeOne(field);
    d->defaultFields.removeOne(field);
}

Variant TDataSet::fieldValue(const TField *field) const
{
    d->checkActive();
    const int record = d->readRecord();
    if (record < 0)
        return Variant::null();
    return d->recordValue(record, field);
}

// Only computed fields take a value, and only while OnCalcFields runs, when calcTarget points at
// the values of the row being calculated, which need not be the current row.
void TDataSet::setFieldValue(const TField *field, const Variant &value)
{
    d->checkActive();
    if (!isComputed(field))
        throw dataSetError(this, QStringLiteral("Dataset not in edit or insert mode"));
    if (d->state != dsCalcFields)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->FieldName()));
    (*d->calcTarget)[field->m_column] = field->coerce(value);
}
