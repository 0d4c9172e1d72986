#include "CommandLine.h"

#include "Exceptions.h"

#include <QCommandLineParser>

void parseCommandLine(QCommandLineParser &parser, const QStringList &arguments, qsizetype maxPositional)
{
    if (!parser.parse(arguments))
        throw Exception(QStringLiteral("Opciones no válidas: %1").arg(parser.errorText()));
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > maxPositional)
        throw Exception(QStringLiteral("Sobran argumentos: %1").arg(positional.mid(maxPositional).join(u' ')));
}
