/*
 * Holds the database layout as data and derives from it the SQL that creates it and the field
 * definitions for result columns. buildTables() is the single source: the create functions turn
 * its tables and indexes into statements for either engine, and buildCatalogue() flattens the
 * columns into a lookup by name. Both the table list and the catalogue are built on first use and
 * then stay unchanged, so references and pointers to them remain valid. A column added to a table
 * therefore reaches the DDL and the result types together.
 */
#include "Schema.h"

#include <QHash>

namespace {

// Text padded with blanks to its size; the size also becomes the width to which textValue() pads a
// result.
ColumnSpec fixed(const char *name, int size, bool required = false)
{
    return {QString::fromLatin1(name), ColumnKind::FixedText, size, required};
}
ColumnSpec text(const char *name, int size, bool required = false)
{
    return {QString::fromLatin1(name), ColumnKind::Text, size, required};
}
// For kinds without a length: size stays 0 and typeName() does not print it.
ColumnSpec column(const char *name, ColumnKind kind, bool required = false)
{
    return {QString::fromLatin1(name), kind, 0, required};
}

constexpr auto Small = ColumnKind::Smallint;
constexpr auto Int = ColumnKind::Integer;
constexpr auto Float = ColumnKind::Float;
constexpr auto Stamp = ColumnKind::DateTime;

// Each entry gives the name, the columns, the primary key and the indexes, in that order. Keys and
// indexes repeat column names as plain text that nothing here checks, so renaming a column means
// changing them too.
QVector<TableSpec> buildTables()
{
    QVector<TableSpec> tables;
    tables.append({"GN_EMPRE",
                   {column("COD_EMPR", Small, true), fixed("INI_EMPR", 10, true), fixed("NOM_EMPR", 80, true),
                    column("BMP_REPO", ColumnKind::Blob), column("NIT_EMPR", Float, true), column("PAI_EMPR", Small)},
                   {"COD_EMPR"},
                   {}});
    tables.append({"GN_CCOST",
                   {column("COD_EMPR", Small, true), column("COD_CCOS", Small, true), fixed("NOM_CCOS", 90)},
                   {"COD_EMPR", "COD_CCOS"},
                   {}});
    tables.append({"GN_NIVEL",
                   {column("COD_EMPR", Small, true), column("COD_ARBO", Small, true), fixed("IDE_ARBO", 4, true),
                    column("NUM_NIVE", Small, true), column("COD_NIVE", Small, true), fixed("NOM_NIVE", 40)},
                   {"COD_EMPR", "COD_ARBO", "IDE_ARBO", "NUM_NIVE", "COD_NIVE"},
                   {}});
    // The key uses RMT_ANIV, not NUM_NIVE and COD_NIVE as in GN_NIVEL, so one pair of those codes
    // may occur in several rows. RMT_ANTE may be null.
    tables.append({"GN_ANIVE",
                   {column("COD_EMPR", Small, true), column("COD_ARBO", Small, true), fixed("IDE_ARBO", 4, true),
                    column("NUM_NIVE", Small, true), column("COD_NIVE", Small, true), column("RMT_ANIV", Int, true),
                    column("RMT_ANTE", Int)},
                   {"COD_EMPR", "COD_ARBO", "IDE_ARBO", "RMT_ANIV"},
                   {}});
    // COD_EMPL is a Float in each table that has it, which keeps joins on it between equal types.
    // A double holds whole numbers exactly up to 2^53.
    tables.append({"BI_EMPLE",
                   {column("COD_EMPR", Small, true), column("COD_EMPL", Float, true), fixed("NOM_EMPL", 25),
                    fixed("APE_EMPL", 25), fixed("COD_INTE", 6), fixed("SEX_EMPL", 1), column("FEC_NACI", Stamp)},
                   {"COD_EMPR", "COD_EMPL"},
                   {}});
    // Besides its key, this table has an index on COD_EMPR and COD_CCOS, which serves searches by
    // those two that the primary key could narrow only by COD_EMPR.
    tables.append({"NM_CONTR",
                   {fixed("ACT_USUA", 8, true), column("ACT_HORA", Stamp, true), fixed("ACT_ESTA", 1, true),
                    column("COD_EMPR", Small, true), column("COD_EMPL", Float, true), fixed("NRO_CONT", 12, true),
                    fixed("TIP_CONT", 1), fixed("TIP_SALA", 1), column("FEC_CONT", Stamp), column("FEC_INGR", Stamp),
                    column("FEC_VENC", Stamp), fixed("IND_SIND", 1), fixed("COD_CARG", 6), fixed("COD_ESCA", 5),
                    column("COD_CENP", Small), column("COD_CCOS", Small), column("COD_GPRO", Small),
                    column("COD_TNOM", Small), column("COD_AREA", Int), fixed("FOR_PAGO", 1),
                    column("COD_ARBO", Small), fixed("IDE_ARBO", 4), column("RMT_NIVE", Int),
                    column("COD_NIV1", Int), column("COD_NIV2", Int), column("COD_NIV3", Int),
                    column("COD_NIV4", Int), column("COD_NIV5", Int), column("COD_NIV6", Int),
                    column("COD_NIV7", Int), fixed("IND_ACTI", 1)},
                   {"COD_EMPR", "COD_EMPL", "NRO_CONT"},
                   {{"NM_CONTR_CCOS", {"COD_EMPR", "COD_CCOS"}, {}}}});
    tables.append({"NM_CONCE",
                   {column("COD_EMPR", Small, true), column("COD_CONC", Small, true), fixed("NOM_CONC", 40)},
                   {"COD_EMPR", "COD_CONC"},
                   {}});
    tables.append({"NM_TPROT",
                   {column("COD_EMPR", Small, true), column("COD_PROT", Small, true), fixed("NOM_PROT", 40)},
                   {"COD_EMPR", "COD_PROT"},
                   {}});
    tables.append({"NM_PROTO",
                   {column("COD_EMPR", Small, true), column("COD_PROT", Small, true), column("COD_CONC", Small, true)},
                   {"COD_EMPR", "COD_PROT", "COD_CONC"},
                   {}});
    // Two tables of one shape, with indexes NM_PRENO_SUMA and NM_ACUMU_SUMA. They have no primary
    // key, so several rows may share the same contract, concept code and date. The index carries
    // both amounts, so a sum over a range of FEC_ACUM can be answered from the index without
    // reading the table.
    for (const char *history : {"NM_PRENO", "NM_ACUMU"}) {
        const QString name = QString::fromLatin1(history);
        tables.append({name,
                       {column("COD_EMPR", Small, true), column("COD_EMPL", Float, true), fixed("NRO_CONT", 12, true),
                        column("COD_CONC", Small, true), column("FEC_ACUM", Stamp, true), column("VAL_ACUM", Float),
                        column("CAN_ACUM", Float)},
                       {},
                       {{name + "_SUMA", {"COD_EMPR", "COD_EMPL", "NRO_CONT", "COD_CONC", "FEC_ACUM"},
                         {"VAL_ACUM", "CAN_ACUM"}}}});
    }
    // Follows the pattern of the two tables above, but is dated by FEC_PROC and has VAL_ACUM as
    // its only amount.
    tables.append({"NM_FASOP",
                   {column("COD_EMPR", Small, true), column("COD_EMPL", Float, true), fixed("NRO_CONT", 12, true),
                    column("COD_CONC", Small, true), column("FEC_PROC", Stamp, true), column("VAL_ACUM", Float)},
                   {},
                   {{"NM_FASOP_SUMA", {"COD_EMPR", "COD_EMPL", "NRO_CONT", "COD_CONC", "FEC_PROC"}, {"VAL_ACUM"}}}});

    // From here on the names start with srv_, the prefix isServerTable() looks for. A text from
    // hashPassword() takes 90 characters with the present settings: 21 up to the second $, 24 for
    // the salt, 1 for the next $ and 44 for the hash, well within the 200 of password_hash.
    tables.append({"srv_user",
                   {text("user_code", 20, true), text("user_name", 80), column("blocked", Small, true),
                    text("block_message", 200), text("type_letter", 1, true), text("permission_flags", 20),
                    text("password_hash", 200)},
                   {"user_code"},
                   {}});
    // The key spans both columns, so a user can have several companies but each of them only once.
    tables.append({"srv_user_company",
                   {text("user_code", 20, true), column("company_code", Small, true)},
                   {"user_code", "company_code"},
                   {}});
    // A SHA-256 in hex is 64 characters, the exact size of token_hash.
    tables.append({"srv_session",
                   {text("token_hash", 64, true), text("user_code", 20, true), column("issued_at", Stamp, true),
                    column("expires_at", Stamp, true)},
                   {"token_hash"},
                   {}});
    // No key, so the same user and program can be recorded any number of times.
    tables.append({"srv_program_exit",
                   {text("user_code", 20, true), text("program_code", 20, true), column("exited_at", Stamp, true),
                    text("address", 45)},
                   {},
                   {}});
    // note_text is written out as a full specification because the helpers above either set a
    // length or leave the kind to column(); as LongText it becomes TEXT without a limit.
    tables.append({"srv_note",
                   {text("program_code", 20, true), text("form_name", 60, true), column("note_number", Int, true),
                    text("user_code", 20), column("written_at", Stamp), {"note_text", ColumnKind::LongText, 0, false}},
                   {"program_code", "form_name", "note_number"},
                   {}});
    tables.append({"srv_setting", {text("name", 40, true), text("value", 200)}, {"name"}, {}});
    return tables;
}

// Types are the same on both engines except for two kinds. A FixedText of size 10 is CHAR(10)
// COLLATE RTRIM on SQLite and CHAR(10) on PostgreSQL, and a Blob is BLOB or BYTEA. A kind outside
// the list gives an empty text.
QString typeName(const ColumnSpec &column, Engine engine)
{
    const bool sqlite = engine == Engine::SQLite;
    switch (column.kind) {
    case ColumnKind::FixedText:
        // Trailing blanks never count when fixed text is compared, as with CHAR on the other engine.
        return sqlite ? QStringLiteral("CHAR(%1) COLLATE RTRIM").arg(column.size)
                      : QStringLiteral("CHAR(%1)").arg(column.size);
    case ColumnKind::Text:
        return QStringLiteral("VARCHAR(%1)").arg(column.size);
    case ColumnKind::LongText:
        return QStringLiteral("TEXT");
    case ColumnKind::Smallint:
        return QStringLiteral("SMALLINT");
    case ColumnKind::Integer:
        return QStringLiteral("INTEGER");
    case ColumnKind::Float:
        return QStringLiteral("DOUBLE PRECISION");
    case ColumnKind::DateTime:
        return QStringLiteral("TIMESTAMP");
    case ColumnKind::Blob:
        return sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    }
    return {};
}

// srv_setting becomes CREATE TABLE srv_setting (name VARCHAR(40) NOT NULL, value VARCHAR(200),
// PRIMARY KEY (name)). Names are not quoted, so PostgreSQL stores them in lower case. There is no
// IF NOT EXISTS: the statement fails when the table is already there.
QString createTable(const TableSpec &table, Engine engine)
{
    QStringList parts;
    for (const ColumnSpec &column : table.columns)
        parts << column.name + u' ' + typeName(column, engine) + (column.required ? QStringLiteral(" NOT NULL") : QString());
    if (!table.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(table.primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, parts.join(QStringLiteral(", ")));
}

QString createIndex(const TableSpec &table, const IndexSpec &index, Engine engine)
{
    // SQLite has no INCLUDE clause, so the covered columns follow the keys as ordinary index
    // columns. NM_FASOP_SUMA then has VAL_ACUM as its sixth column, where PostgreSQL gets five
    // keys and INCLUDE (VAL_ACUM).
    if (engine == Engine::SQLite) {
        return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
            .arg(index.name, table.name, (index.keys + index.covered).join(QStringLiteral(", ")));
    }
    QString statement = QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(index.name, table.name, index.keys.join(QStringLiteral(", ")));
    if (!index.covered.isEmpty())
        statement += QStringLiteral(" INCLUDE (%1)").arg(index.covered.join(QStringLiteral(", ")));
    return statement;
}

// Sizes are set only for the two kinds with a declared length; LongText becomes a string field
// without one.
ColumnDef fieldOf(const ColumnSpec &column)
{
    ColumnDef def;
    def.name = column.name;
    def.required = column.required;
    switch (column.kind) {
    case ColumnKind::FixedText:
        def.dataType = ftFixedChar;
        def.size = column.size;
        break;
    case ColumnKind::Text:
        def.dataType = ftString;
        def.size = column.size;
        break;
    case ColumnKind::LongText:
        def.dataType = ftString;
        break;
    case ColumnKind::Smallint:
        def.dataType = ftSmallint;
        break;
    case ColumnKind::Integer:
        def.dataType = ftInteger;
        break;
    case ColumnKind::Float:
        def.dataType = ftFloat;
        break;
    case ColumnKind::DateTime:
        def.dataType = ftDateTime;
        break;
    case ColumnKind::Blob:
        def.dataType = ftBlob;
        break;
    }
    return def;
}

QHash<QString, ColumnDef> buildCatalogue()
{
    QHash<QString, ColumnDef> catalogue;
    for (const TableSpec &table : Schema::tables()) {
        for (const ColumnSpec &column : table.columns) {
            ColumnDef def = fieldOf(column);
            // Required belongs to a table; a result column may come from an outer join.
            def.required = false;
            // A name found in several tables has one entry, and the table listed last wins. The
            // shared names agree in kind and size, COD_EMPR being a Smallint throughout; a new
            // table must keep to this, or results from the others would get the wrong type.
            catalogue.insert(column.name.toUpper(), def);
        }
    }
    return catalogue;
}

} // namespace

const QVector<TableSpec> &Schema::tables()
{
    // A local static is initialised once, even when several threads make the first call together.
    static const QVector<TableSpec> tables = buildTables();
    return tables;
}

// The tables have no foreign keys, so the statements do not depend on each other's order.
QStringList Schema::createTableStatements(Engine engine)
{
    QStringList statements;
    for (const TableSpec &table : tables())
        statements << createTable(table, engine);
    return statements;
}

// To be run after the table statements, since an index needs its table. Tables without indexes add
// nothing.
QStringList Schema::createIndexStatements(Engine engine)
{
    QStringList statements;
    for (const TableSpec &table : tables()) {
        for (const IndexSpec &index : table.indexes)
            statements << createIndex(table, index, engine);
    }
    return statements;
}

const ColumnDef *Schema::columnDef(const QString &columnName)
{
    static const QHash<QString, ColumnDef> catalogue = buildCatalogue();
    // Upper case on both sides makes the search ignore case, so user_code and USER_CODE find the
    // same entry. The definition carries the schema's spelling, not the caller's.
    const auto it = catalogue.constFind(columnName.toUpper());
    // Null means that no table has such a column, as with most aliases of expressions; the caller
    // then has to find the type elsewhere. The pointer is owned by the static catalogue.
    return it == catalogue.constEnd() ? nullptr : &it.value();
}

bool Schema::isServerTable(const QString &tableName)
{
    // Goes by the prefix, not by the list of tables, so a new server table is recognised only if
    // its name starts with srv_. Case is ignored: SRV_USER counts as well.
    return tableName.startsWith(QLatin1String("srv_"), Qt::CaseInsensitive);
}
