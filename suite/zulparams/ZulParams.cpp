/*
 * Reads and writes one text value in the registry, converting between UTF-16 and QString.
 */
#include "ZulParams.h"

#include "platform/win/Registry.h"

namespace {

const QString kKey = QStringLiteral("ZulParams");
const QString kValue = QStringLiteral("Params");

} // namespace

BSTR GetParams()
{
    TRegistry registry;
    // Opened without creating the key: a missing key simply means no text.
    if (!registry.OpenKey(kKey, false))
        return nullptr;
    const QString text = registry.ReadString(kValue);
    return text.isEmpty() ? nullptr : stringToBstr(text);
}

void SetParams(const char16_t *text)
{
    TRegistry registry;
    registry.OpenKey(kKey, true);
    registry.WriteString(kValue, wideToString(text));
}
