#pragma once

#include "Field.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

#include <QFlags>
#include <QVector>

#include <functional>
#include <memory>

class DataPacket;

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum TDataSetState { dsInactive, dsBrowse, dsCalcFields };

// A remembered row; valid until the dataset closes (a reopened dataset refuses it).
struct TBookmark
{
    int record = -1;
    quint64 opening = 0; // which opening of its dataset it was taken in
    bool isValid() const { return record >= 0; }
};

using TDataSetNotifyEvent = std::function<void(TDataSet *)>;

// A dataset: rows held in memory, a cursor, fields and the events of the original runtime.
// Subclasses supply the rows when it opens (fetchRows).
//
// Event order: Open runs BeforeOpen, fetches, binds fields, positions on the first row, runs
// AfterOpen, then (when there are rows) AfterScroll for that first row. Every positioning on a row
// (First, Next, Prior, Last, Locate, GotoBookmark, RecNo) runs OnCalcFields for the new row before
// it is read and then AfterScroll, also when the move does not change the row (Next on the last
// row runs no event and sets Eof; Prior on the first sets Bof). OnCalcFields runs only when the
// dataset has calculated or lookup fields. Exceptions of handlers travel to the caller; a failed
// OnCalcFields leaves the dataset open on the new row (its values computed so far kept) and skips
// the events after it.
class TDataSet : public TComponent
{
    Q_OBJECT

public:
    explicit TDataSet(QObject *owner = nullptr, const QString &name = QString());
    ~TDataSet() override;

    void Open();
    void Close();
    bool Active() const;
    void SetActive(bool active);
    TDataSetState State() const;

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const; // 1-based; 0 when there is no current row
    void SetRecNo(int recNo);

    // Fields in order: the persistent ones when declared, else one per result column.
    const QVector<TField *> &Fields() const;
    int FieldCount() const;
    TField *FindField(const QString &fieldName) const; // letter case ignored; nullptr when absent
    TField *FieldByName(const QString &fieldName) const; // EDatabaseError "<Name>: Field 'x' not found"
    // Values of "F1;F2" fields of the current row: one value, or an array for several.
    Variant FieldValues(const QString &fieldNames) const;

    // keyFields "F1;F2" with a value (one field) or an array of values (several).
    bool Locate(const QString &keyFields, const Variant &keyValues, TLocateOptions options = {});

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark &bookmark);
    bool BookmarkValid(const TBookmark &bookmark) const;

    // A field's value in another row (0-based record index) without moving the cursor and without
    // events; calculated fields of that row are computed by OnCalcFields with that row standing in
    // as current (no scroll events), as the original runtime fills its record buffers.
    Variant valueAt(int record, const TField *field) const;
    int currentRecord() const; // 0-based; -1 when there is no current row

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

    TDataSetNotifyEvent BeforeOpen;
    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent BeforeClose;
    TDataSetNotifyEvent AfterClose;
    TDataSetNotifyEvent AfterScroll;
    TDataSetNotifyEvent OnCalcFields;

    // For the report engine and controls: the rows the dataset holds while open.
    const DataPacket &rows() const;

signals:
    // For data-aware controls; not emitted while controls are disabled (EnableControls then
    // announces one full change).
    void activeChanged(bool active);
    void recordChanged();   // the current row moved
    void dataChanged();     // rows or values changed

protected:
    // Supplies the rows of an open; raises on failure (the dataset then stays closed).
    virtual DataPacket fetchRows() = 0;

private:
    friend class TField;
    void attachField(TField *field);
    void detachField(TField *field);
    Variant fieldValue(const TField *field) const;
    void setFieldValue(const TField *field, const Variant &value);

    struct Impl;
    std::unique_ptr<Impl> d;
};
