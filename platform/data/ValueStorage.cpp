/*
 * Maps field types to a few storage classes and converts values to the variant kind each class
 * reads as. storageOf picks the class from the type and convertForStorage applies it, so a caller
 * needs the first result for the second call.
 */
#include "ValueStorage_p.h"

#include "platform/rtl/Exceptions.h"

#include <limits>

ValueStorage storageOf(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftGuid:
        return ValueStorage::Text;
    case ftSmallint:
    case ftShortint:
        return ValueStorage::Int16;
    case ftInteger:
    // A Word reaches 65535, beyond Int16, so it is held one size up, as ftLongWord is in Int64.
    case ftWord:
    case ftByte:
    case ftAutoInc:
        return ValueStorage::Int32;
    case ftLargeint:
    case ftLongWord:
        return ValueStorage::Int64;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftSingle:
    case ftExtended:
        return ValueStorage::Double;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        return ValueStorage::Date;
    case ftBoolean:
        return ValueStorage::Boolean;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
        return ValueStorage::Bytes;
    // Types not listed above, ftVariant and ftUnknown among them, keep whatever kind of value they
    // are given.
    default:
        return ValueStorage::Any;
    }
}

namespace {

Variant toSmallint(const Variant &value)
{
    const int32_t number = value.toInt();
    // Checked before narrowing, because 40000 would otherwise wrap to -25536 and be stored without
    // notice.
    if (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
        throw EVariantError(QStringLiteral("Value %1 does not fit in a Smallint").arg(number));
    return Variant(static_cast<int16_t>(number));
}

} // namespace

Variant convertForStorage(ValueStorage storage, const Variant &value)
{
    // Tested first, so no null reaches the conversions below, whatever the storage.
    if (value.isEmptyOrNull())
        return Variant::null();
    const Variant::Kind kind = value.kind();
    switch (storage) {
    case ValueStorage::Text:
        // Here and in the typed cases below, a value already of the right kind is returned as it
        // is and only others are converted.
        return kind == Variant::Kind::String ? value : Variant(value.toString());
    case ValueStorage::Int16:
        return kind == Variant::Kind::Smallint ? value : toSmallint(value);
    case ValueStorage::Int32:
        return kind == Variant::Kind::Integer ? value : Variant(value.toInt());
    case ValueStorage::Int64:
        return kind == Variant::Kind::Int64 ? value : Variant(value.toInt64());
    case ValueStorage::Double:
        return kind == Variant::Kind::Double ? value : Variant(value.toDouble());
    case ValueStorage::Date:
        return kind == Variant::Kind::Date ? value : Variant::fromDate(value.toDate());
    case ValueStorage::Boolean:
        return kind == Variant::Kind::Boolean ? value : Variant(value.toBool());
    case ValueStorage::Bytes:
        return kind == Variant::Kind::Bytes ? value : Variant(value.toBytes());
    case ValueStorage::Any:
        return value;
    }
    return value;
}
