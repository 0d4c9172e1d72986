#include "CommandLine.h"

#include "Exceptions.h"

#include <QCommandLineParser>

void parseCommandLine(QCommandLineParser &parser, const QStringList &arguments, qsizetype maxPositional)
{
    if (!parser.parse(arguments))
        throw Exception(QStringLiteral("Opciones no válidas: %1").arg(parser.errorText()));
    // Prints the usage and exits for --help and --help-all; the arguments are known to be sound.
    parser.process(arguments);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > maxPositional)
        throw Exception(QStringLiteral("Sobran argumentos: %1").arg(positional.mid(maxPositional).join(u' ')));
}
