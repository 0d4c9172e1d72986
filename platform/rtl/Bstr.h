#pragma once

#include <QString>

#include <cstdint>

// The automation string: UTF-16, NUL-terminated, with its length in bytes stored in the four bytes
// before the first character. A null BSTR reads as empty text.
using BSTR = char16_t *;

BSTR SysAllocString(const char16_t *text);
BSTR SysAllocStringLen(const char16_t *text, uint32_t length);
uint32_t SysStringLen(BSTR text);
void SysFreeString(BSTR text);

QString bstrToString(BSTR text);
BSTR stringToBstr(const QString &text); // the caller owns the result
// NUL-terminated UTF-16; a null pointer is empty text.
QString wideToString(const char16_t *text);
