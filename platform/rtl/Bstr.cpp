/*
 * Implements BSTR strings on malloc and converts them to and from QString. A block holds a 4-byte
 * length in bytes, the UTF-16 characters and a terminating zero, and a BSTR points at the
 * characters, past the length. Allocation, length and release therefore have to agree on this
 * layout.
 */
#include "Bstr.h"

#include "Exceptions.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::size_t prefixSize = sizeof(uint32_t);

// Steps back from the characters to the start of the malloc block; text must not be null.
char *blockOf(BSTR text)
{
    return reinterpret_cast<char *>(text) - prefixSize;
}

} // namespace

BSTR SysAllocString(const char16_t *text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::char_traits<char16_t>::length(text);
    if (length > std::numeric_limits<uint32_t>::max())
        return nullptr;
    return SysAllocStringLen(text, static_cast<uint32_t>(length));
}

// Like the system allocator: a null text gives a zero-filled string of that length, and a failed
// allocation (or a length whose byte count does not fit the prefix) gives a null BSTR.
BSTR SysAllocStringLen(const char16_t *text, uint32_t length)
{
    // Computed in 64 bits so that doubling cannot wrap: 0x7FFFFFFF characters still fit the
    // prefix, 0x80000000 do not.
    const uint64_t bytes = uint64_t(length) * sizeof(char16_t);
    if (bytes > std::numeric_limits<uint32_t>::max())
        return nullptr;
    // "abc" takes 4 + 6 + 2 = 12 bytes.
    char *block = static_cast<char *>(std::malloc(prefixSize + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;
    const uint32_t byteLength = static_cast<uint32_t>(bytes);
    std::memcpy(block, &byteLength, prefixSize);
    auto *characters = reinterpret_cast<char16_t *>(block + prefixSize);
    if (text)
        std::memcpy(characters, text, bytes);
    else
        std::memset(characters, 0, bytes);
    characters[length] = u'\0';
    return characters;
}

uint32_t SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    uint32_t byteLength = 0;
    std::memcpy(&byteLength, blockOf(text), prefixSize);
    return byteLength / sizeof(char16_t);
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(blockOf(text));
}

// The length comes from the prefix, so embedded zeros are kept, whereas wideToString stops at the
// first one.
QString bstrToString(BSTR text)
{
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(SysStringLen(text)));
}

// The caller owns the result and releases it with SysFreeString. An empty text gives an allocated
// string of length 0, not null.
BSTR stringToBstr(const QString &text)
{
    const BSTR result = SysAllocStringLen(reinterpret_cast<const char16_t *>(text.utf16()),
                                          static_cast<uint32_t>(text.size()));
    if (!result)
        throw EOutOfMemory(QStringLiteral("Out of memory allocating a text of %1 characters").arg(text.size()));
    return result;
}

QString wideToString(const char16_t *text)
{
    if (!text)
        return QString();
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(std::char_traits<char16_t>::length(text)));
}
