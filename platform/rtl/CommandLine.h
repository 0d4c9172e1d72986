#pragma once

#include <QStringList>

class QCommandLineParser;

// Parses a program's arguments with the parser's options and its help option: --help and
// --help-all print the usage on standard output and exit with 0. Raises Exception, in Spanish with the parser's own
// reason after it, for an unknown option, a missing value, or more than maxPositional arguments
// that are no option.
void parseCommandLine(QCommandLineParser &parser, const QStringList &arguments, qsizetype maxPositional);
