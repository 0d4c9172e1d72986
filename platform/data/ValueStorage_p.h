#pragma once

#include "FieldTypes.h"
#include "platform/rtl/Variant.h"

// How the values of a field or column type are held, and so which variant kind they read as.
enum class ValueStorage { Text, Int16, Int32, Int64, Double, Date, Boolean, Bytes, Any };

ValueStorage storageOf(TFieldType type);

// The value as the storage reads it: Empty and Null become Null, a value of another kind is
// converted. Raises EVariantError when it cannot be converted or does not fit (70000 in a
// Smallint).
Variant convertForStorage(ValueStorage storage, const Variant &value);
