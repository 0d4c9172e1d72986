/*
 * Creates the tables and indexes and fills the tables with invented payroll data. A generator
 * writes the companies, cost centres, organisational tree and payroll concepts first, then
 * contracts with three months of history, all driven by one seeded random engine; demo users and
 * their sessions follow in the same transaction. Rows pass through batch inserters, which hold
 * them in memory until a batch fills up or flush is called. The tables must exist before data is
 * generated, and the indexes have their own function, which also refreshes the planner's
 * statistics.
 */
#include "DemoData.h"

#include "AccountStore.h"
#include "ClientReaderRole.h"
#include "DatabaseLocation.h"
#include "SqlConnection.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QSqlQuery>

#include <array>
#include <random>

namespace {

const char *const maleNames[] = {"Juan", "Carlos", "Andrés", "Luis", "Jorge", "José", "Diego", "Santiago",
                                 "Alejandro", "Camilo", "Felipe", "Sebastián", "Julián", "Óscar", "Hernán",
                                 "Jaime", "Fabio", "Mauricio", "Edwin", "Wilson", "Cristian", "Daniel", "David",
                                 "Miguel", "Ricardo", "Álvaro", "Germán", "Nelson", "Alexánder", "Esteban"};
const char *const femaleNames[] = {"María", "Luz", "Ana", "Carolina", "Diana", "Paola", "Sandra", "Claudia",
                                   "Natalia", "Daniela", "Valentina", "Laura", "Andrea", "Marcela", "Juliana",
                                   "Catalina", "Lorena", "Yolanda", "Gloria", "Martha", "Adriana", "Ángela",
                                   "Liliana", "Viviana", "Patricia", "Mónica", "Sofía", "Isabel", "Yuliana", "Leidy"};
const char *const surnames[] = {"Rodríguez", "Gómez", "González", "Martínez", "García", "López", "Hernández",
                                "Sánchez", "Ramírez", "Pérez", "Díaz", "Muñoz", "Rojas", "Moreno", "Jiménez",
                                "Vargas", "Castro", "Gutiérrez", "Ortiz", "Álvarez", "Ruiz", "Suárez", "Torres",
                                "Romero", "Herrera", "Valencia", "Quintero", "Cárdenas", "Restrepo", "Ospina",
                                "Mejía", "Arango", "Giraldo", "Zapata", "Cardona", "Osorio", "Londoño", "Salazar",
                                "Betancur", "Agudelo"};

struct Company
{
    int code;
    const char *initials;
    const char *name;
    double nit;
    QRgb colour;
    int share; // percent of the contracts
};
// The shares add up to 100, which companyOf relies on. The codes are repeated in the company lists
// of demoUsers.
const Company companies[] = {
    {1, "INDANDINA", "Industrias Andinas S.A.S.", 900123456, qRgb(0, 82, 147), 50},
    {2, "COMCARIBE", "Comercializadora del Caribe Ltda.", 800987654, qRgb(214, 92, 18), 30},
    {3, "SERVIPAC", "Servicios Integrales del Pacífico S.A.", 901456789, qRgb(22, 128, 60), 20},
};

const char *const costCentres[] = {"Administración", "Contabilidad", "Recursos Humanos", "Producción",
                                   "Mantenimiento", "Logística", "Ventas Bogotá", "Ventas Medellín",
                                   "Ventas Cali", "Servicio al Cliente", "Calidad", "Sistemas"};

// The seven levels of the organisational tree, their nodes numbered from 1.
const std::array<QStringList, 7> levelNodes = {
    QStringList{"Regional Andina", "Regional Caribe", "Regional Pacífico", "Regional Orinoquía"},
    QStringList{"Bogotá", "Medellín", "Cali", "Barranquilla", "Cartagena", "Bucaramanga", "Pereira",
                "Manizales", "Cúcuta", "Villavicencio"},
    QStringList{"Constructora Los Andes", "Textiles Sabana", "Alimentos La Pradera", "Transportes El Cóndor",
                "Minería Río Claro", "Agroindustrial El Llano", "Hotel Costa Azul", "Centro Comercial Plaza Mayor"},
    QStringList{"Área de Operaciones", "Área Administrativa", "Área Comercial", "Área Técnica",
                "Área Financiera", "Área de Talento Humano"},
    QStringList{"Sección Norte", "Sección Sur", "Sección Oriente", "Sección Occidente", "Sección Centro",
                "Sección Planta Baja", "Sección Planta Alta", "Sección Bodega"},
    QStringList{"Grupo A", "Grupo B", "Grupo C", "Grupo D", "Grupo E", "Grupo F"},
    QStringList{"Turno Mañana", "Turno Tarde", "Turno Noche", "Turno Fin de Semana"},
};
// The regional (level 1) of each city (level 2).
const int regionalOfCity[] = {1, 1, 3, 2, 2, 1, 1, 1, 1, 4};

struct Concept
{
    int code;
    const char *name;
};
// These codes appear as plain numbers in writeMonth and, for 6, in writePeople, so a renumbering
// has to be made there too.
const Concept concepts[] = {{1, "Sueldo básico"},        {2, "Horas ordinarias"},  {3, "Horas extras diurnas"},
                            {4, "Horas extras nocturnas"}, {5, "Recargo dominical"}, {6, "Valor facturado"},
                            {7, "Auxilio de transporte"}};

struct Prototype
{
    int code;
    const char *name;
    QVector<int> concepts;
};
// Each of the seven concepts belongs to exactly one prototype, so adding up the prototypes counts
// no amount twice.
const Prototype prototypes[] = {{10, "Valor facturado", {6}},
                                {20, "Salarios", {1, 7}},
                                {30, "Horas ordinarias", {2}},
                                {40, "Horas extras", {3, 4}},
                                {50, "Horas dominicales", {5}}};

struct DemoUser
{
    const char *code;
    const char *name;
    const char *type;
    const char *flags;
    QVector<int> companies;
};
// The code ADMIN is also written as a literal in the contract rows and in the note that writeUsers
// adds.
const DemoUser demoUsers[] = {{"ADMIN", "Administrador del sistema", "A", "SSSSS", {1, 2, 3}},
                              {"DIRECTOR", "Directora de nómina", "D", "SSSSS", {1, 2}},
                              {"CONSULTA", "Analista de consulta", "C", "SNNNS", {1}}};

const char *const treeId = "ORG";
constexpr int treeCode = 1;
constexpr double transportAllowance = 162000;

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Midnight of the date as text: 31 March 2024 gives "2024-03-31 00:00:00". The fixed width makes
// text order the same as date order.
QString stamp(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// Inserts rows many at a time: on SQLite with one prepared statement per batch size (within its
// limit on parameters), on PostgreSQL with COPY.
class BatchInserter
{
public:
    // On SQLite a batch holds as many whole rows as fit in 8000 parameters: 7 columns give 1142
    // rows (7994 values), and the 31 columns of NM_CONTR give 258 rows (7998 values). The column
    // list must not be empty, since its size is the divisor.
    BatchInserter(SqlConnection &connection, const QString &table, const QStringList &columns)
        : m_connection(connection), m_table(table), m_columns(columns),
          m_batchRows(connection.engine() == Engine::PostgreSQL ? 20000 : qMax(1, 8000 / int(columns.size())))
    {
        m_values.reserve(m_batchRows * columns.size());
    }

    // The values are kept flat, one row after another with nothing between them. A row must
    // therefore have one value per column, in column order; a wrong count would shift the rows
    // after it and could make the equality test below miss the end of the batch.
    void add(const QVariantList &row)
    {
        m_values += row;
        if (m_values.size() == m_batchRows * m_columns.size())
            flush();
    }

    // The owner must call this after the last add: there is no destructor that writes, so rows
    // still held would be lost. With nothing held it does nothing, so an extra call is harmless. A
    // last, partly filled batch just makes a shorter statement.
    void flush()
    {
        if (m_values.isEmpty())
            return;
        if (m_connection.engine() == Engine::PostgreSQL)
            m_connection.copyRows(m_table, m_columns, m_values);
        else
            m_connection.run(statement(int(m_values.size() / m_columns.size())), m_values);
        m_values.clear();
    }

private:
    // Two rows of three columns give "(?,?,?),(?,?,?)" after VALUES. Full batches of one inserter
    // have identical text, which is what lets a prepared statement be reused.
    QString statement(int rows) const
    {
        const QString row = u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(m_table, m_columns.join(u','), QStringList(rows, row).join(u','));
    }

    SqlConnection &m_connection;
    QString m_table;
    QStringList m_columns;
    int m_batchRows;
    QVariantList m_values;
};

// Writes the demo rows for one seed and one number of contracts. The data depends on the order of
// the draws from m_random, so adding, removing or moving a pick or chance changes everything drawn
// after it.
class Generator
{
public:
    Generator(SqlConnection &connection, const DemoOptions &options)
        : m_connection(connection), m_options(options), m_random(options.seed)
    {
    }

    // The first four steps draw nothing at random, so the seed affects writePeople alone. They
    // also write the codes that the contracts then refer to.
    void run()
    {
        writeCompanies();
        writeCostCentres();
        writeTree();
        writePayrollSetUp();
        writePeople();
    }

private:
    // Gives 0 to count - 1; count must be positive. The plain remainder is used because the
    // engine's output is fixed by the C++ standard, while the results of the standard
    // distributions vary between libraries.
    int pick(int count) { return int(m_random() % uint64_t(count)); }
    // chance(30) is true for draws 0 to 29. It takes one number from the engine whatever the
    // answer.
    bool chance(int percent) { return pick(100) < percent; }

    void writeCompanies()
    {
        BatchInserter rows(m_connection, "GN_EMPRE", {"COD_EMPR", "INI_EMPR", "NOM_EMPR", "BMP_REPO", "NIT_EMPR", "PAI_EMPR"});
        for (const Company &company : companies)
            rows.add({company.code, company.initials, text(company.name), logo(company), company.nit, 169});
        rows.flush();
    }

    // A banner in the company's colour with a ring, drawn pixel by pixel: no display needed.
    static QByteArray logo(const Company &company)
    {
        QImage image(240, 96, QImage::Format_RGB32);
        const QColor base(company.colour);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The ring is centred on (48, 48): a pixel at (78, 48) is 30 away and turns white.
                // The background runs from the plain colour at the left edge, lighter(100), to
                // lighter(159) at the right.
                const double dx = x - 48.0, dy = y - 48.0;
                const double distance = std::sqrt(dx * dx + dy * dy);
                const bool ring = distance > 26 && distance < 36;
                const QColor shade = base.lighter(100 + x * 60 / image.width());
                image.setPixel(x, y, ring ? qRgb(255, 255, 255) : shade.rgb());
            }
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file extension to tell it from. A failure
        // throws, which ends the transaction around the whole generation.
        if (!image.save(&buffer, "PNG"))
            throw Exception(QStringLiteral("No se pudo crear el logotipo de %1").arg(text(company.name)));
        return png;
    }

    void writeCostCentres()
    {
        BatchInserter rows(m_connection, "GN_CCOST", {"COD_EMPR", "COD_CCOS", "NOM_CCOS"});
        for (const Company &company : companies) {
            // Codes run from 10 to 120 in tens, the same for the three companies. writePeople
            // picks codes with the same formula, so the two must change together.
            for (int i = 0; i < int(std::size(costCentres)); ++i)
                rows.add({company.code, (i + 1) * 10, text(costCentres[i])});
        }
        rows.flush();
    }

    // City 5 gives 205. Codes stay unique as long as a level has fewer than 100 nodes.
    static int rmtCode(int level, int node) { return level * 100 + node; }

    void writeTree()
    {
        BatchInserter nodes(m_connection, "GN_NIVEL", {"COD_EMPR", "COD_ARBO", "IDE_ARBO", "NUM_NIVE", "COD_NIVE", "NOM_NIVE"});
        BatchInserter rmt(m_connection, "GN_ANIVE",
                          {"COD_EMPR", "COD_ARBO", "IDE_ARBO", "NUM_NIVE", "COD_NIVE", "RMT_ANIV", "RMT_ANTE"});
        for (const Company &company : companies) {
            // Levels and nodes count from 1, but the lists are indexed from 0. writePeople draws
            // node numbers from the sizes of these same lists, so the numbers it uses exist here.
            for (int level = 1; level <= 7; ++level) {
                const QStringList &names = levelNodes[level - 1];
                for (int node = 1; node <= names.size(); ++node)
                    nodes.add({company.code, treeCode, treeId, level, node, names[node - 1]});
            }
            // The RMT tree holds the regionals, the cities under them and the clients under the cities.
            for (int node = 1; node <= levelNodes[0].size(); ++node)
                rmt.add({company.code, treeCode, treeId, 1, node, rmtCode(1, node), QVariant()});
            // The last value is the parent's code, null for the regionals above. Cali is city 3
            // and gets 203, under regionalOfCity[2] = 3, that is 103. That array needs an entry
            // for each city.
            for (int city = 1; city <= levelNodes[1].size(); ++city)
                rmt.add({company.code, treeCode, treeId, 2, city, rmtCode(2, city), rmtCode(1, regionalOfCity[city - 1])});
            // Clients are dealt out to the cities in turn. With 8 clients and 10 cities, client 3
            // falls under city 3 (303 under 203) and the last two cities have none; the remainder
            // matters once there are more clients than cities.
            for (int client = 1; client <= levelNodes[2].size(); ++client)
                rmt.add({company.code, treeCode, treeId, 3, client, rmtCode(3, client),
                         rmtCode(2, (client - 1) % levelNodes[1].size() + 1)});
        }
        nodes.flush();
        rmt.flush();
    }

    void writePayrollSetUp()
    {
        BatchInserter conceptRows(m_connection, "NM_CONCE", {"COD_EMPR", "COD_CONC", "NOM_CONC"});
        BatchInserter prototypeRows(m_connection, "NM_TPROT", {"COD_EMPR", "COD_PROT", "NOM_PROT"});
        BatchInserter mapping(m_connection, "NM_PROTO", {"COD_EMPR", "COD_PROT", "COD_CONC"});
        for (const Company &company : companies) {
            for (const Concept &payrollConcept : concepts)
                conceptRows.add({company.code, payrollConcept.code, text(payrollConcept.name)});
            // One pass writes both the prototype and its links to concepts, so NM_PROTO refers
            // just to prototypes and concepts written for the same company.
            for (const Prototype &prototype : prototypes) {
                prototypeRows.add({company.code, prototype.code, text(prototype.name)});
                for (int payrollConcept : prototype.concepts)
                    mapping.add({company.code, prototype.code, payrollConcept});
            }
        }
        conceptRows.flush();
        prototypeRows.flush();
        mapping.flush();
    }

    // Splits the contracts into consecutive blocks by share. Of 200 contracts, number 99 is at 49
    // percent and goes to company 1, number 100 at 50 percent to company 2, and number 160 at 80
    // percent to company 3. The product is computed in 64 bits so that a large index can't
    // overflow, and the contract count must not be zero.
    int companyOf(int index) const
    {
        const int percent = int(qint64(index) * 100 / m_options.contracts);
        int bound = 0;
        for (const Company &company : companies) {
            bound += company.share;
            if (percent < bound)
                return company.code;
        }
        // Not reached while the shares add up to 100, since percent is at most 99.
        return companies[0].code;
    }

    // Writes the contracts one by one, each with its employee and history. The five inserters fill
    // at different rates, so history rows can reach the database before the contract they belong
    // to.
    void writePeople()
    {
        BatchInserter employees(m_connection, "BI_EMPLE",
                                {"COD_EMPR", "COD_EMPL", "NOM_EMPL", "APE_EMPL", "COD_INTE", "SEX_EMPL", "FEC_NACI"});
        BatchInserter contracts(m_connection, "NM_CONTR",
                                {"ACT_USUA", "ACT_HORA", "ACT_ESTA", "COD_EMPR", "COD_EMPL", "NRO_CONT", "TIP_CONT",
                                 "TIP_SALA", "FEC_CONT", "FEC_INGR", "FEC_VENC", "IND_SIND", "COD_CARG", "COD_ESCA",
                                 "COD_CENP", "COD_CCOS", "COD_GPRO", "COD_TNOM", "COD_AREA", "FOR_PAGO", "COD_ARBO",
                                 "IDE_ARBO", "RMT_NIVE", "COD_NIV1", "COD_NIV2", "COD_NIV3", "COD_NIV4", "COD_NIV5",
                                 "COD_NIV6", "COD_NIV7", "IND_ACTI"});
        const QStringList historyColumns = {"COD_EMPR", "COD_EMPL", "NRO_CONT", "COD_CONC", "FEC_ACUM", "VAL_ACUM", "CAN_ACUM"};
        BatchInserter accumulated(m_connection, "NM_ACUMU", historyColumns);
        BatchInserter prePayroll(m_connection, "NM_PRENO", historyColumns);
        BatchInserter billing(m_connection, "NM_FASOP", {"COD_EMPR", "COD_EMPL", "NRO_CONT", "COD_CONC", "FEC_PROC", "VAL_ACUM"});

        // A fixed time, not the clock, so that a rerun with the same seed gives the same rows.
        const QString auditTime = QStringLiteral("2024-01-02 08:00:00");
        for (int i = 0; i < m_options.contracts; ++i) {
            const int company = companyOf(i);
            // Numbers rise by 97 per contract plus a random 0 to 96, so they can't repeat: the
            // first lies between 1000000000 and 1000000096, and the second starts at 1000000097. A
            // double holds integers of this size exactly.
            const double employee = 1000000000.0 + i * 97.0 + pick(97);
            const bool female = chance(45);
            const QString firstName = text(female ? femaleNames[pick(std::size(femaleNames))]
                                                  : maleNames[pick(std::size(maleNames))]);
            const QString lastName =
                text(surnames[pick(std::size(surnames))]) + u' ' + text(surnames[pick(std::size(surnames))]);
            const QDate birth = QDate(1960, 1, 1).addDays(pick(45 * 365));
            employees.add({company, employee, firstName.left(25), lastName.left(25),
                           QString::number(i + 1).rightJustified(6, u'0'), female ? "F" : "M", stamp(birth)});

            // The first contract is CT00000001. The count runs on across companies, so a contract
            // number is unique in the whole database.
            const QString contract = QStringLiteral("CT%1").arg(i + 1, 8, 10, QLatin1Char('0'));
            // The latest possible date is 28 December 2023, so the contracts all start before
            // January 2024, the first month of history.
            const QDate hired = QDate(2010, 1, 1).addDays(pick(14 * 365));
            // Decides two columns that must agree: "F" comes with an end date one year after
            // hiring, "I" with a null one.
            const bool fixedTerm = chance(30);
            const int city = pick(levelNodes[1].size()) + 1;
            const int client = pick(levelNodes[2].size()) + 1;
            // Seven in ten contracts hang from a client node, the rest from a city node: client 3
            // gives 303, city 7 gives 207. writeTree puts both kinds of code in GN_ANIVE.
            const int rmt = chance(70) ? rmtCode(3, client) : rmtCode(2, city);
            // The values follow the column list of the contracts inserter by position. A braced
            // list is evaluated from left to right, so the draws inside it have a fixed order. In
            // the nested choice the second draw happens just for the 15 percent that aren't "T",
            // which splits them about evenly between "C" and "E".
            contracts.add({"ADMIN", auditTime, "I", company, employee, contract, fixedTerm ? "F" : "I",
                           chance(10) ? "I" : "B", stamp(hired), stamp(hired),
                           fixedTerm ? QVariant(stamp(hired.addYears(1))) : QVariant(), chance(15) ? "S" : "N",
                           QStringLiteral("CAR%1").arg(pick(40) + 1, 3, 10, QLatin1Char('0')),
                           QStringLiteral("ES%1").arg(pick(20) + 1, 3, 10, QLatin1Char('0')), pick(3) + 1,
                           (pick(std::size(costCentres)) + 1) * 10, 1, chance(70) ? 1 : 2, pick(6) + 1,
                           chance(85) ? "T" : (chance(50) ? "C" : "E"), treeCode, treeId, rmt,
                           regionalOfCity[city - 1], city, client, pick(levelNodes[3].size()) + 1,
                           pick(levelNodes[4].size()) + 1, pick(levelNodes[5].size()) + 1,
                           pick(levelNodes[6].size()) + 1, chance(92) ? "A" : "R"});

            // From 1,300,000 to 7,900,000 in steps of 100,000, the same for all months of the
            // contract.
            const double salary = 1300000.0 + pick(67) * 100000.0;
            // The month's billed value is billed by its process date and accumulated with the
            // month's payroll, so that both the cost-centre and the level reports show it.
            double billed = 0;
            for (int month = 1; month <= 3; ++month) {
                const QDate first(2024, month, 1);
                // Going one month ahead and one day back finds the month's end whatever its
                // length: 1 February 2024 gives 1 March, then 29 February.
                const QString last = stamp(first.addMonths(1).addDays(-1));
                writeMonth(accumulated, {company, employee, contract}, first, salary);
                // The factor lies between 1.30 and 1.59: a salary of 2,000,000 with a draw of 15
                // bills 2,900,000. The rounded value is kept in a variable so that both tables get
                // the same figure.
                billed = std::round(salary * (1.3 + pick(30) / 100.0));
                billing.add({company, employee, contract, 6, last, billed});
                accumulated.add({company, employee, contract, 6, last, billed, 0});
            }
            // The pre-payroll repeats March, the last month of the loop, and billed still holds
            // March's value at this point. writeMonth draws afresh, so the salary matches the
            // accumulated rows, but hours and extra payments may differ.
            writeMonth(prePayroll, {company, employee, contract}, QDate(2024, 3, 1), salary);
            prePayroll.add({company, employee, contract, 6, stamp(QDate(2024, 3, 31)), billed, 0});
        }
        // The last, partly filled batches are written here; without this a small run could leave
        // the tables empty.
        for (BatchInserter *rows : {&employees, &contracts, &accumulated, &prePayroll, &billing})
            rows->flush();
    }

    // One month of payroll for a contract; some rows fall on the 10th and the 15th at midnight.
    void writeMonth(BatchInserter &rows, const QVariantList &key, const QDate &first, double salary)
    {
        const QString last = stamp(first.addMonths(1).addDays(-1));
        // A month counts as 240 hours: a salary of 2,400,000 gives 10,000 an hour.
        const double hourly = salary / 240.0;
        // The key carries company, employee and contract, and the four values added here complete
        // the seven history columns in their order. Values are rounded to whole units.
        const auto add = [&](int payrollConcept, const QString &date, double value, double quantity) {
            rows.add(key + QVariantList{payrollConcept, date, std::round(value), quantity});
        };
        add(1, last, salary, 30);
        // Between 180 and 200 hours. They are written as a row beside the basic salary, not
        // deducted from it.
        const int ordinary = 180 + pick(21);
        add(2, last, hourly * ordinary, ordinary);
        // With an hourly value of 10,000, 10 hours at 1.25 come to 125,000. Adding 14 days to the
        // first of the month gives the 15th.
        if (chance(40)) {
            const int hours = pick(20) + 1;
            add(3, stamp(first.addDays(14)), hourly * 1.25 * hours, hours);
        }
        if (chance(20)) {
            const int hours = pick(10) + 1;
            add(4, stamp(first.addDays(14)), hourly * 1.75 * hours, hours);
        }
        // One or two days of eight hours, dated the 10th.
        if (chance(30)) {
            const int hours = chance(50) ? 8 : 16;
            add(5, stamp(first.addDays(9)), hourly * 1.75 * hours, hours);
        }
        // The limit is exclusive: a salary of 2,500,000 gets the allowance, one of 2,600,000 does
        // not.
        if (salary < 2600000)
            add(7, last, transportAllowance, 30);
    }

    SqlConnection &m_connection;
    DemoOptions m_options;
    std::mt19937_64 m_random;
};

// Returns one session per demo user, in the order of demoUsers. The user is saved first because
// the companies and the session are stored under its code.
QVector<DemoSession> writeUsers(SqlConnection &connection)
{
    AccountStore accounts(connection);
    QVector<DemoSession> sessions;
    for (const DemoUser &user : demoUsers) {
        accounts.saveUser({user.code, text(user.name), false, QString(), user.type, user.flags});
        accounts.setCompanies(user.code, user.companies);
        sessions.append({user.code, user.type, accounts.createSession(user.code)});
    }
    accounts.addNote(QStringLiteral("ROzuzuve"), QStringLiteral("FrmTovrike"), QStringLiteral("ADMIN"),
                     QStringLiteral("Revisar los cinco prototipos antes de generar el reporte."));
    return sessions;
}

} // namespace

// Tables, default settings and the reader role are made in one transaction, so a failure in any of
// them undoes the rest. SQLite has no roles, hence the engine test.
void createTables(SqlConnection &connection)
{
    connection.transaction([&] {
        for (const QString &statement : Schema::createTableStatements(connection.engine()))
            connection.execute(statement);
        AccountStore(connection).writeDefaultSettings();
        if (connection.engine() == Engine::PostgreSQL)
            setUpClientReaderRole(connection);
    });
}

// Called after the rows are loaded, this builds an index in one go instead of updating it row by
// row, and lets ANALYZE see the real data. The checkpoint stays outside the transaction because
// SQLite can't checkpoint a log while its own connection is writing.
void createIndexes(SqlConnection &connection)
{
    connection.transaction([&] {
        for (const QString &statement : Schema::createIndexStatements(connection.engine()))
            connection.execute(statement);
    });
    // Fresh statistics let both planners use the sum indexes.
    connection.execute(QStringLiteral("ANALYZE"));
    // Readers then find every page in the database file rather than in a long write-ahead log.
    if (connection.engine() == Engine::SQLite)
        connection.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// Expects the tables to exist. Data and users share one transaction, so the sessions are handed
// back just when the rows they belong to have been stored.
QVector<DemoSession> generateDemoData(SqlConnection &connection, const DemoOptions &options)
{
    // Besides being useless, zero would make companyOf divide by zero.
    if (options.contracts < 1)
        throw Exception(QStringLiteral("El número de contratos debe ser positivo"));
    QVector<DemoSession> sessions;
    connection.transaction([&] {
        Generator(connection, options).run();
        sessions = writeUsers(connection);
    });
    return sessions;
}
