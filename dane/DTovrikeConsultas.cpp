// The level query builder, the per-contract figures and the level names of the data module.
#include "DTovrike.h"
#include "UTovrike.h"

#include "platform/data/ClientDataSet.h"
#include "framework/UGnLibre.h"
#include "platform/rtl/SysUtils.h"
#include "suite/mendrel/SClientDataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int16_t NivelRmt = 8;

// The column of a city or client title: the contract's node at the chosen level when the
// option "Nivel" decides, else the literal 0.
QString ColumnaTitulo(const TRadioButton *no, const TRadioButton *fijo, const TRadioButton *nivel,
                      const TRadioGroup *niveles)
{
    if (no->Checked() || fijo->Checked() || !nivel->Checked())
        return QStringLiteral("0");
    return QStringLiteral("A.COD_NIV") + QString::number(niveles->ItemIndex() + 1);
}

bool EsNivel(const QString &columna)
{
    return columna != QStringLiteral("0");
}

// The order keys of the titles that are level options, city first.
void ClavesTitulos(TClientDataSet &query, const QString &ciudad, const QString &cliente)
{
    if (EsNivel(ciudad))
        query.SQL().Add(ciudad + u',');
    if (EsNivel(cliente))
        query.SQL().Add(cliente + u',');
}

void LineasNiveles(TClientDataSet &query, const QString &ciudad, const QString &cliente, int16_t nivel,
                   const QString &where)
{
    const QString n = QString::number(nivel);
    query.SQL().Add(QStringLiteral("SELECT ") + ciudad + QStringLiteral(" AS COD_CIUD,"));
    query.SQL().Add(cliente + QStringLiteral(" AS COD_CLIE,"));
    query.SQL().Add(QStringLiteral(" A.COD_NIV") + n + QStringLiteral(" AS COD_NIVE,"));
    query.SQL().Add(QStringLiteral("A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO"));
    query.SQL().Add(QStringLiteral("FROM NM_CONTR A, BI_EMPLE B, GN_NIVEL C"));
    query.SQL().Add(where);
    // An ordering carried over with the WHERE text (the cost-centre line or the selection's own)
    // would stand before the join conditions: it goes, from its ORDER BY to the end.
    const QString text = query.CommandText();
    const qsizetype orden = UpperCase(text).lastIndexOf(QStringLiteral("ORDER BY"));
    if (orden >= 0)
        query.SetCommandText(text.left(orden));
    query.SQL().Add(QStringLiteral("  AND A.COD_EMPR = C.COD_EMPR"));
    query.SQL().Add(QStringLiteral("  AND A.COD_ARBO = C.COD_ARBO"));
    query.SQL().Add(QStringLiteral("  AND A.IDE_ARBO = C.IDE_ARBO"));
    query.SQL().Add(QStringLiteral("  AND A.COD_NIV") + n + QStringLiteral(" = C.COD_NIVE"));
    query.SQL().Add(QStringLiteral("  AND C.NUM_NIVE = ") + n);
    query.SQL().Add(QStringLiteral("ORDER BY "));
    ClavesTitulos(query, ciudad, cliente);
    query.SQL().Add(QStringLiteral("A.COD_NIV") + n);
    query.SQL().Add(QStringLiteral(",A.COD_CCOS "));
}

void LineasArbolRmt(TClientDataSet &query, const QString &ciudad, const QString &cliente, const QString &where)
{
    query.SQL().Add(QStringLiteral("SELECT ") + ciudad + QStringLiteral(" AS COD_CIUD, "));
    query.SQL().Add(cliente + QStringLiteral(" AS COD_CLIE, "));
    query.SQL().Add(QStringLiteral(" A.RMT_NIVE AS COD_NIVE, "));
    query.SQL().Add(QStringLiteral(" A.COD_EMPL, A.NRO_CONT, B.SEX_EMPL, A.COD_ARBO, A.IDE_ARBO "));
    query.SQL().Add(QStringLiteral(" FROM NM_CONTR A, BI_EMPLE B "));
    query.SQL().Add(where);
    // A carried-over ordering stays first; the tree keys follow it.
    const bool ordenada = UpperCase(query.CommandText()).contains(QStringLiteral(" ORDER BY "));
    if (EsNivel(ciudad) || EsNivel(cliente)) {
        query.SQL().Add(ordenada ? QStringLiteral(" , ") : QStringLiteral(" ORDER BY "));
        ClavesTitulos(query, ciudad, cliente);
        query.SQL().Add(QStringLiteral(" A.RMT_NIVE "));
    } else {
        query.SQL().Add(ordenada ? QStringLiteral(", A.RMT_NIVE ") : QStringLiteral(" ORDER BY A.RMT_NIVE "));
    }
}

// The selection writes its values as parameters: the level query, which carries the
// selection's WHERE text, takes the values and types of the parameters of the same names.
void CopiarParametros(const TClientDataSet &origen, TClientDataSet &destino)
{
    TParams &params = destino.Params();
    for (int i = 0; i < params.Count(); ++i) {
        const TParam *source = origen.Params().FindParam(params[i].Name());
        if (!source)
            continue;
        params[i].SetDataType(source->DataType());
        params[i].SetParamType(source->ParamType());
        params[i].SetValue(source->Value());
    }
}

// Opens the sum of CdsTemporal, its text grown piece by piece on the dataset, and returns the
// sum of its column, 0 when nothing matched.
long double Sumar(TClientDataSet &query, const QStringList &pieces, const QString &column, long double pExCodEmpl,
                  const QString &pStNroCont, TDateTime pDtFecInic, TDateTime pDtFecFina, int16_t pSmCodProt)
{
    query.Close();
    query.SetCommandText(pieces.first());
    for (qsizetype i = 1; i < pieces.size(); ++i)
        query.SetCommandText(query.CommandText() + pieces[i]);
    query.ParamByName(QStringLiteral("codempr")).SetAsInteger(Application().Tag());
    query.ParamByName(QStringLiteral("codempl")).SetAsFloat(static_cast<double>(pExCodEmpl));
    query.ParamByName(QStringLiteral("nrocont")).SetAsString(pStNroCont);
    query.ParamByName(QStringLiteral("codprot")).SetAsSmallInt(pSmCodProt);
    query.ParamByName(QStringLiteral("fecinic")).SetAsDateTime(pDtFecInic);
    query.ParamByName(QStringLiteral("fecfina")).SetAsDateTime(pDtFecFina);
    query.Open();
    if (query.IsEmpty())
        return 0;
    const TField *sum = query.FieldByName(column);
    return sum->IsNull() ? 0 : static_cast<long double>(sum->AsFloat());
}

QStringList PiezasSuma(const QString &select, const QString &table, const QString &dateColumn)
{
    return {select,
            QStringLiteral(" from ") + table + QStringLiteral(" a, nm_proto b "),
            QStringLiteral(" where a.cod_empr = b.cod_empr "),
            QStringLiteral("  and a.cod_conc = b.cod_conc "),
            QStringLiteral("  and a.cod_empr = :codempr  "),
            QStringLiteral("  and a.cod_empl = :codempl  "),
            QStringLiteral("  and a.nro_cont = :nrocont  "),
            QStringLiteral("  and b.cod_prot = :codprot  "),
            QStringLiteral("  and a.") + dateColumn + QStringLiteral(" >=:fecinic  "),
            QStringLiteral("  and a.") + dateColumn + QStringLiteral(" <=:fecfina  ")};
}

// One figure of a row: its prototype, its kind, the running value it adds into, and the sum a
// cost-centre report takes it from (a level report always sums the accumulation table).
struct Figura
{
    int16_t TDtmTovrike::*prototipo;
    QChar tipo;
    long double *acumulado;
    long double (TDtmTovrike::*valorCentroCosto)(long double, const QString &, TDateTime, TDateTime, int16_t, QChar);
};

const Figura Figuras[] = {
    {&TDtmTovrike::gSmCodProtFact, u'V', &gExValFact, &TDtmTovrike::ValorFacturado},
    {&TDtmTovrike::gSmCodProtSuel, u'V', &gExValSueldo, &TDtmTovrike::ValorPrototipo},
    {&TDtmTovrike::gSmCodProtHoOr, u'C', &gExCanHoOr, &TDtmTovrike::ValorPrototipo},
    {&TDtmTovrike::gSmCodProtHoEx, u'C', &gExCanHoEx, &TDtmTovrike::ValorPrototipo},
    {&TDtmTovrike::gSmCodProtHoDo, u'C', &gExCanHoDo, &TDtmTovrike::ValorPrototipo},
};

// The name of the node in the first row of a name query, empty when there is none.
QString NombrePrimeraFila(const TDataSet &query)
{
    return query.IsEmpty() ? QString() : query.FieldByName(QStringLiteral("nom_nive"))->AsString();
}

// The name of the level query's current node, through the RMT tree or the level table.
QString NombreNodoActual(TDtmTovrike &dtm)
{
    const TDataSet &row = *dtm.QryContrNive;
    const auto company = static_cast<int16_t>(Application().Tag());
    const auto tree = static_cast<int16_t>(row.FieldByName(QStringLiteral("COD_ARBO"))->AsInteger());
    const QString treeId = row.FieldByName(QStringLiteral("IDE_ARBO"))->AsString();
    const int32_t node = row.FieldByName(QStringLiteral("COD_NIVE"))->AsInteger();
    SClientDataSet &query = dtm.gSmNumNive == NivelRmt ? *dtm.QryNiveles : *dtm.QryGnNivel;
    query.Close();
    query.ParamByName(QStringLiteral("codempr")).SetAsSmallInt(company);
    query.ParamByName(QStringLiteral("codarbo")).SetAsSmallInt(tree);
    query.ParamByName(QStringLiteral("idearbo")).SetAsString(treeId);
    if (dtm.gSmNumNive == NivelRmt) {
        query.ParamByName(QStringLiteral("rmtaniv")).SetAsInteger(node);
    } else {
        query.ParamByName(QStringLiteral("numnive")).SetAsSmallInt(dtm.gSmNumNive);
        query.ParamByName(QStringLiteral("codnive")).SetAsSmallInt(static_cast<int16_t>(node));
    }
    query.Open();
    return NombrePrimeraFila(query);
}

} // namespace

QString TDtmTovrike::SentenciaWhere()
{
    const QString text = QryNmContr->CommandText();
    const qsizetype where = UpperCase(text).indexOf(QStringLiteral("WHERE"));
    return where < 0 ? QString() : text.mid(where);
}

void TDtmTovrike::GenerarSQL()
{
    QryContrNive->Close();
    QryContrNive->SQL().Clear();
    const QString ciudad = ColumnaTitulo(FrmTovrike->RBNoCiudad, FrmTovrike->RBFijoCiudad, FrmTovrike->RBNivelCiudad,
                                         FrmTovrike->RGCiudad);
    const QString cliente = ColumnaTitulo(FrmTovrike->RBNoCliente, FrmTovrike->RBFijoCliente,
                                          FrmTovrike->RBNivelCliente, FrmTovrike->RGCliente);
    if (gSmNumNive == NivelRmt)
        LineasArbolRmt(*QryContrNive, ciudad, cliente, SentenciaWhere());
    else
        LineasNiveles(*QryContrNive, ciudad, cliente, gSmNumNive, SentenciaWhere());
    CopiarParametros(*QryNmContr, *QryContrNive);
    QryContrNive->Open();
}

long double TDtmTovrike::ValorFacturado(long double pExCodEmpl, const QString &pStNroCont, TDateTime pDtFecInic,
                                        TDateTime pDtFecFina, int16_t pSmCodProt, QChar)
{
    static const QStringList pieces = PiezasSuma(QStringLiteral(" select sum(a.VAL_ACUM) as VAL_ACUM "),
                                                 QStringLiteral("NM_FASOP"), QStringLiteral("fec_proc"));
    return Sumar(*CdsTemporal, pieces, QStringLiteral("VAL_ACUM"), pExCodEmpl, pStNroCont, pDtFecInic, pDtFecFina,
                 pSmCodProt);
}

long double TDtmTovrike::ValorPrototipo(long double pExCodEmpl, const QString &pStNroCont, TDateTime pDtFecInic,
                                        TDateTime pDtFecFina, int16_t pSmCodProt, QChar pChTipo)
{
    const QString column = pChTipo == u'V' ? QStringLiteral("val_acum") : QStringLiteral("can_acum");
    const QString select = QStringLiteral(" select sum(a.") + column + QStringLiteral(") as ") + column;
    return Sumar(*CdsTemporal, PiezasSuma(select, gStTabla, QStringLiteral("fec_acum")), column, pExCodEmpl,
                 pStNroCont, pDtFecInic, pDtFecFina, pSmCodProt);
}

QString TDtmTovrike::NombreNivel(int16_t pSmNumNive, int16_t pSmCodArbo, const QString &pStIdeArbo,
                                 int32_t pInCodNive)
{
    if (pSmNumNive > gSmNumNive)
        return QString();
    AbrirConsulta(*QryGnNivel, {Variant(Application().Tag()), Variant(pSmCodArbo), Variant(pStIdeArbo),
                                Variant(pSmNumNive), Variant(pInCodNive)});
    return NombrePrimeraFila(*QryGnNivel);
}

void TDtmTovrike::QryNmContrAfterScroll(TDataSet *)
{
    // Before the first request or selection there is no table to sum from; the next report run
    // starts its values from zero anyway.
    if (gStTabla.isEmpty())
        return;
    const long double codEmpl = QryNmContr->FieldByName(QStringLiteral("COD_EMPL"))->AsFloat();
    const QString nroCont = QryNmContr->FieldByName(QStringLiteral("NRO_CONT"))->AsString();
    const TDateTime inicio = PrimerDiaMes(gDtFecProc);
    for (const Figura &figura : Figuras)
        *figura.acumulado += (this->*figura.valorCentroCosto)(codEmpl, nroCont, inicio, gDtFecProc,
                                                              this->*figura.prototipo, figura.tipo);
}

void TDtmTovrike::QryContrNiveAfterScroll(TDataSet *)
{
    gStNomNiv = NombreNodoActual(*this);
    const long double codEmpl = QryContrNive->FieldByName(QStringLiteral("COD_EMPL"))->AsFloat();
    const QString nroCont = QryContrNive->FieldByName(QStringLiteral("NRO_CONT"))->AsString();
    const TDateTime inicio = PrimerDiaMes(gDtFecProc);
    for (const Figura &figura : Figuras)
        *figura.acumulado += ValorPrototipo(codEmpl, nroCont, inicio, gDtFecProc, this->*figura.prototipo,
                                            figura.tipo);
}
