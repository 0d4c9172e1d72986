#pragma once

#include "QbeSelection.h"

#include "platform/vcl/Buttons.h"

class TClientDataSet;

// The query-by-example button. It is bound to a client dataset whose SQL, as it stands when
// bound, is the stored SQL. A click shows the "Selección y ordenamientos" dialog over the
// dataset's fields, then runs the bound OnClick; OK reopens the dataset with the stored SQL plus
// the chosen conditions (values as :qbeN parameters), the company condition and the ordering;
// Cancel changes nothing. The choices stay for the next click until Inicializar.
class TZNDBQbe : public TSpeedButton
{
    Q_OBJECT

public:
    explicit TZNDBQbe(QWidget *parent, const QString &name = QString());

    // Binds the dataset (not owned) and keeps its current SQL as the stored SQL.
    void SetDataset(TClientDataSet *dataSet);
    TClientDataSet *Dataset() const { return m_dataSet; }
    const QString &StoredSQL() const { return m_storedSql; }

    // Clears the choices; todosCampos offers the audit columns too.
    void Inicializar(bool todosCampos);
    bool TodosCampos() const { return m_allFields; }

    // Reopens the bound dataset with the stored SQL followed by condition (empty: none).
    // Raises Exception when no dataset is bound.
    void Kquery(const QString &condition);

    // The company the dialog's selections are restricted to (its code as text; empty: none).
    const QString &Empresa() const { return m_company; }
    void SetEmpresa(const QString &company) { m_company = company; }
    // The format the dialog reads dates with (empty: the global short date format).
    const QString &FormatoFecha() const { return m_dateFormat; }
    void SetFormatoFecha(const QString &format) { m_dateFormat = format; }
    // Text conditions compare in upper case.
    bool SQLUpperCase() const { return m_upperCase; }
    void SetSQLUpperCase(bool upperCase) { m_upperCase = upperCase; }
    // Kept as the layouts set them; the dialog always reopens the dataset.
    bool PermiteFiltro() const { return m_allowFilter; }
    void SetPermiteFiltro(bool allow) { m_allowFilter = allow; }
    bool Refrescar() const { return m_refresh; }
    void SetRefrescar(bool refresh) { m_refresh = refresh; }

    const QbeSelection &Seleccion() const { return m_selection; }

    // The dialog, then OnClick.
    void Click() override;

private:
    // Shows the dialog; true when the user accepted and the dataset was reopened.
    bool runSelection();
    QVector<QbeField> offeredFields() const;
    // On failure the dataset is given back its previous text and parameters, and reopened when
    // it was open; the failure goes on.
    void reopen(const QbeQuery &query);
    void reopenAfterRefusal();
    void setQuery(const QbeQuery &query);

    TClientDataSet *m_dataSet = nullptr;
    QString m_storedSql;
    QbeSelection m_selection;
    bool m_allFields = false;
    QString m_company;
    QString m_dateFormat;
    bool m_upperCase = false;
    bool m_allowFilter = false;
    bool m_refresh = true;
};
