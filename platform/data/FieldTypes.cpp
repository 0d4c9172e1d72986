/*
 * Turns a field type into its name for messages by indexing a table that runs parallel to
 * TFieldType.
 */
#include "FieldTypes.h"

#include <iterator>

const char *fieldTypeName(TFieldType type)
{
    // Entry n names enumerator n. The check below catches a wrong count, but not two names
    // swapped.
    static const char *const names[] = {
        "Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float", "Currency", "BCD",
        "Date", "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic",
        "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor", "FixedChar", "WideString",
        "Largeint", "ADT", "Array", "Reference", "DataSet", "OraBlob", "OraClob", "Variant",
        "Interface", "IDispatch", "Guid", "TimeStamp", "FMTBcd", "FixedWideChar", "WideMemo",
        "OraTimeStamp", "OraInterval", "LongWord", "Shortint", "Byte", "Extended", "Connection",
        "Params", "Stream", "TimeStampOffset", "Object", "Single"};
    static_assert(std::size(names) == ftSingle + 1, "one name per field type");
    const int index = static_cast<int>(type);
    // A value cast from outside the enumeration reads as "Unknown" instead of indexing past the
    // table.
    return index >= 0 && index <= ftSingle ? names[index] : "Unknown";
}
