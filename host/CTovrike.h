#pragma once

// The DANE report module's entry points, the functions a host finds by name in CTovrike.ulmx.
//
// Texts come as BSTRs (ZulLoadDll, and the results of getServerGuidNet, getServerNameNet,
// getServerPublicT) or as NUL-terminated UTF-16 (the ...W exports); a null one is empty text.
// The module copies what it keeps: the caller keeps ownership of what it passes. Every export
// runs on the host's user-interface thread. Expected order: one load, then any number of resize
// and identity calls, then ZulUnLoadDll once.

#include "platform/rtl/Bstr.h"

#include <QtGlobal>

#include <cstdint>

#define ZORVAN_MODULE_EXPORT __attribute__((visibility("default")))

extern "C" {
// Stores the session arguments (the first is ignored), creates the module's forms and returns
// the window id of the DANE parameter form, whose start-up has run by then (a failed start-up
// shows its error and still returns the window). Arguments 2 to 9: protocol word, log-in value
// 0, server computer, user code, log-in value 2, permission string, filter, "version;date".
ZORVAN_MODULE_EXPORT quintptr ZulLoadDll(int32_t ignored, BSTR protocol, BSTR loginValue0, BSTR server, BSTR user,
                    BSTR menuValue, BSTR permissions, BSTR filter, BSTR versionAndDate);
ZORVAN_MODULE_EXPORT quintptr ZulLoadDllW(int32_t ignored, const char16_t *protocol, const char16_t *loginValue0,
                     const char16_t *server, const char16_t *user, const char16_t *menuValue,
                     const char16_t *permissions, const char16_t *filter, const char16_t *versionAndDate);
// Closes and frees the parameter form, then frees the other forms load created.
ZORVAN_MODULE_EXPORT void ZulUnLoadDll();

// The second server's identity. Each frees the BSTR *result holds (when not null) and stores
// a new one, which the caller frees.
ZORVAN_MODULE_EXPORT void getServerGuidNet(BSTR *result);
ZORVAN_MODULE_EXPORT void getServerNameNet(BSTR *result);
ZORVAN_MODULE_EXPORT void getServerPublicT(BSTR *result);
// The same texts as constants of the module: stored in *result and returned; valid while the
// module is loaded, never freed by the caller.
ZORVAN_MODULE_EXPORT const char16_t *getServerGuidNetW(const char16_t **result);
ZORVAN_MODULE_EXPORT const char16_t *getServerNameNetW(const char16_t **result);
ZORVAN_MODULE_EXPORT const char16_t *getServerPublicTW(const char16_t **result);

// The height and width the host offers the form: the form's maximum height becomes Alto - 18
// and its maximum width Ancho - 2 (0 or less: no limit). CambiarTamanoW takes them as decimal
// texts and raises EConvertError, changing nothing, when either is not a whole number. Without
// a loaded form they do nothing.
ZORVAN_MODULE_EXPORT void CambiarAltura(int32_t Alto);
ZORVAN_MODULE_EXPORT void CambiarTamano(int32_t Alto, int32_t Ancho);
ZORVAN_MODULE_EXPORT void CambiarTamanoW(const char16_t *Alto, const char16_t *Ancho);
}
