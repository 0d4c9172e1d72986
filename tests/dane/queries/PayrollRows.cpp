/*
 * Writes a small, predictable set of employees, contracts, prototypes and payroll history into a
 * demo database, all within one transaction. Prototypes come first, then each employee with its
 * contract, then the history that refers to both. The amounts are computed from a date weight and
 * a figure number, so a total read back by a test tells which dates and which figure went into it.
 */
#include "PayrollRows.h"

namespace PayrollRows {

namespace {

// The employee row is needed because the queries join NM_CONTR to BI_EMPLE. The contract number
// doubles as the surname, so ordering by surname gives the own contracts a known sequence. One
// node fills all seven level columns; the values must stay in the order of the placeholders.
void insertContract(SqlConnection &admin, const OwnContract &contract)
{
    admin.run(QStringLiteral("INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL, COD_INTE, SEX_EMPL) "
                             "VALUES (1, ?, 'Prueba', ?, ?, ?)"),
              {contract.employee, QString::fromLatin1(contract.number), selectedCode, QString::fromLatin1(contract.sex)});
    admin.run(QStringLiteral("INSERT INTO NM_CONTR (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, "
                             "COD_CCOS, COD_ARBO, IDE_ARBO, RMT_NIVE, COD_NIV1, COD_NIV2, COD_NIV3, COD_NIV4, "
                             "COD_NIV5, COD_NIV6, COD_NIV7, IND_ACTI) "
                             "VALUES ('ADMIN', '2024-01-02 08:00:00', 'I', 1, ?, ?, ?, 1, 'ORG', ?, ?, ?, ?, ?, ?, "
                             "?, ?, 'A')"),
              {contract.employee, QString::fromLatin1(contract.number), contract.costCentre, contract.rmtNode,
               contract.node, contract.node, contract.node, contract.node, contract.node, contract.node, contract.node});
}

void insertHistory(SqlConnection &admin, const OwnContract &contract)
{
    const QVariantList key = {contract.employee, QString::fromLatin1(contract.number)};
    for (int figure = 1; figure <= 5; ++figure) {
        const int code = figurePrototypes[figure - 1];
        for (const HistoryDate &date : historyDates) {
            // With figures up to 5, each date keeps a decimal digit of its own: figure 2 gives 2,
            // 20, 200 and 2000, so a total up to 15 March is 222, and 220 would mean that 29
            // February is missing.
            const double value = date.weight * figure;
            const QVariantList row = key + QVariantList{code, QString::fromLatin1(date.stamp)};
            admin.run(QStringLiteral("INSERT INTO NM_PRENO (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, FEC_ACUM, "
                                     "VAL_ACUM, CAN_ACUM) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                      row + QVariantList{value, 3 * value});
            admin.run(QStringLiteral("INSERT INTO NM_ACUMU (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, FEC_ACUM, "
                                     "VAL_ACUM, CAN_ACUM) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                      row + QVariantList{10000 * value, 30000 * value});
            admin.run(QStringLiteral("INSERT INTO NM_FASOP (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, FEC_PROC, "
                                     "VAL_ACUM) VALUES (1, ?, ?, ?, ?, ?)"),
                      row + QVariantList{7 * value});
        }
    }
}

} // namespace

void insert(SqlConnection &admin)
{
    admin.transaction([&] {
        for (int code : figurePrototypes) {
            admin.run(QStringLiteral("INSERT INTO NM_TPROT (COD_EMPR, COD_PROT, NOM_PROT) VALUES (1, ?, 'Prueba')"),
                      {code});
            // Prototype and concept share one number, which is also the COD_CONC of the history
            // rows, so each prototype picks up exactly its own figure.
            admin.run(QStringLiteral("INSERT INTO NM_PROTO (COD_EMPR, COD_PROT, COD_CONC) VALUES (1, ?, ?)"),
                      {code, code});
        }
        for (const OwnContract &contract : contracts)
            insertContract(admin, contract);
        // Picked by position: QT-A and QT-C get history, QT-B none. Reordering the contracts array
        // would move the history to other contracts.
        insertHistory(admin, contracts[0]);
        insertHistory(admin, contracts[2]);
    });
}

} // namespace PayrollRows
