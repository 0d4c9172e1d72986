#pragma once

// The launch hand-off library, loaded by name ("ZulParams.dll", libZulParams.so). The host
// stores the hand-off text before it loads a module; the module reads it at start and consumes
// it. The text lives in the current user's settings store (platform/win/Registry.h, key
// "ZulParams", value "Params"), so it outlives the process that wrote it. A store that cannot
// be read or written raises ERegistryException to the caller.

#include "platform/rtl/Bstr.h"

extern "C" {
// The hand-off text as a BSTR the caller frees with SysFreeString; null (empty text) when
// there is none.
BSTR GetParams();
// Stores text (a BSTR or NUL-terminated UTF-16; not taken over) as the hand-off; an empty or
// null text consumes it.
void SetParams(const char16_t *text);
}

using GetParamsProc = BSTR (*)();
using SetParamsProc = void (*)(const char16_t *text);
