#pragma once

#include "QbeSelection.h"

#include "platform/vcl/Forms.h"

#include <functional>

class QListWidget;
class TBitBtn;
class TComboBox;
class TEdit;

// The "Selección y ordenamientos" dialog: for each offered field (under its display label) an
// operator fitting its kind and its values, and the orderings in the chosen order. Controls are
// named after the field: "CmbOperador_<FIELD>", "EdtValor_<FIELD>", "EdtHasta_<FIELD>"; the
// orderings use "CmbCampoOrden", "CmbDireccion", "BtnAgregarOrden", "BtnQuitarOrden",
// "BtnSubirOrden", "BtnBajarOrden" and the list "LstOrden"; "BtnLimpiar" clears every choice.
// "BtnAceptar" hands the selection to accept, which may raise: the dialog then stays open and
// the error is shown; "BtnCancelar" closes it with nothing changed.
class TFrmQbeSeleccion : public TForm
{
    Q_OBJECT

public:
    using AcceptSelection = std::function<void(const QbeSelection &selection)>;

    TFrmQbeSeleccion(QObject *owner, const QVector<QbeField> &fields, const QbeSelection &selection,
                     AcceptSelection accept);

    // The choices as the controls show them.
    QbeSelection Seleccion() const;

protected:
    virtual void BtnAceptarClick(TObject *sender);
    virtual void BtnLimpiarClick(TObject *sender);
    virtual void BtnAgregarOrdenClick(TObject *sender);
    virtual void BtnQuitarOrdenClick(TObject *sender);
    virtual void BtnSubirOrdenClick(TObject *sender);
    virtual void BtnBajarOrdenClick(TObject *sender);

private:
    struct FieldRow
    {
        QbeField field;
        TComboBox *op = nullptr;
        TEdit *value = nullptr;
        TEdit *valueTo = nullptr;
    };

    void buildLayout();
    QWidget *buildConditions();
    QWidget *buildOrderings();
    QWidget *buildButtons();
    void bindEvents();
    void showSelection(const QbeSelection &selection);
    void followOperator(const FieldRow &row);
    void addOrdering(const QbeOrdering &ordering);
    void moveOrdering(int step);
    QString labelOf(const QString &fieldName) const;

    QVector<QbeField> m_fields;
    AcceptSelection m_accept;
    QVector<FieldRow> m_rows;
    TComboBox *m_orderField = nullptr;
    TComboBox *m_orderDirection = nullptr;
    QListWidget *m_orderList = nullptr;
    TBitBtn *m_addOrder = nullptr;
    TBitBtn *m_removeOrder = nullptr;
    TBitBtn *m_orderUp = nullptr;
    TBitBtn *m_orderDown = nullptr;
    TBitBtn *m_clear = nullptr;
    TBitBtn *m_ok = nullptr;
    TBitBtn *m_cancel = nullptr;
};
