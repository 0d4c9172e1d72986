#include "FuzzInput.h"

#include "platform/data/Param.h"

// Parameter markers: every name found is non-empty, written in the text after a colon, and
// parsing the same text twice gives the same parameters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const bool utf16 = input.option() & 1;
    const QString text = input.text(utf16);

    const QStringList names = parseParamNames(text);
    for (const QString &name : names) {
        FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(text.contains(u':' + name));
    }

    TParams params;
    params.ParseSQL(text);
    FUZZ_CHECK(params.Count() == names.size());
    params.ParseSQL(text);
    FUZZ_CHECK(params.Count() == names.size());
    for (int i = 0; i < params.Count(); ++i)
        FUZZ_CHECK(params.FindParam(names[i]) != nullptr);
    return 0;
}
