// Stores its argument as the hand-off through the library loaded by name; exit 0 when done.

#include "suite/zulparams/ZulParams.h"

#include "platform/win/Libraries.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QString error;
    const HMODULE library = LoadLibrary(QStringLiteral("ZulParams.dll"), &error);
    auto *setParams = reinterpret_cast<SetParamsProc>(GetProcAddress(library, "SetParams", &error));
    if (!setParams) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString text = QString::fromUtf8(argv[1]);
    setParams(reinterpret_cast<const char16_t *>(text.utf16()));
    FreeLibrary(library);
    return 0;
}
