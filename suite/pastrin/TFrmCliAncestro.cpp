#include "TFrmCliAncestro.h"

#include "suite/mendrel/SDCOMConnection.h"

#include "platform/rtl/Exceptions.h"

TFrmCliAncestro::TFrmCliAncestro(QObject *owner)
    : TForm(owner)
{
}

int TFrmCliAncestro::ExecRemoteFunction(SDCOMConnection *connection, const QString &FunctionName,
                                        const Variant &pDataIn, Variant &pDataOut, QString &pStError)
{
    if (!connection)
        throw Exception(QStringLiteral("ExecRemoteFunction %1: no connection").arg(FunctionName));
    VariantList args = {pDataIn, Variant(), QString()};
    const int result = connection->AppServer().call(FunctionName, args).toInt();
    pDataOut = args[1];
    pStError = args[2].toString();
    return result;
}
