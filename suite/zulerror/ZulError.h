#pragma once

// The error display library, loaded by name ("ZulError.dll", libZulError.so).

#include <QtGlobal>

#include <cstdint>

class Exception;

extern "C" {
// Shows the modal error window "FrmZulError" (see ErrorWindow.h) centred over the window whose
// native id is window, owned by it when it is a form (0 or an unknown id: over the active
// window): caption title, the kind letter with its meaning, and the exception's message; returns
// once the user has dismissed it. title and kind are NUL-terminated UTF-16 (a BSTR will do);
// reserved is 0; error may be null (kind "G", no exception object). Kinds: "R" exhausted system
// resources, "D" database error, "C" conversion error, "X" any other exception, "G" no exception
// object.
void PGnMostrarError(quintptr window, const char16_t *title, const char16_t *kind, int32_t reserved,
                     const Exception *error);
}

using PGnMostrarErrorProc = void (*)(quintptr window, const char16_t *title, const char16_t *kind,
                                     int32_t reserved, const Exception *error);
