#include "SuiteGlyphs.h"

#include "platform/vcl/Resources.h"

#include <QString>

// The resources are compiled into a static library: naming their initialiser keeps the linker
// from dropping them.
static void initSuiteGlyphResources()
{
    Q_INIT_RESOURCE(glyphs);
}

void registerSuiteGlyphs()
{
    static const bool registered = [] {
        initSuiteGlyphResources();
        registerResourceFolder(QStringLiteral(":/suite/glyphs"));
        return true;
    }();
    (void)registered;
}
