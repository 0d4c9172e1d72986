#pragma once

#include "platform/rtl/Variant.h"
#include "platform/vcl/Forms.h"

class SDCOMConnection;

// The suite's client ancestor form: the base of the forms that work against the application
// server.
class TFrmCliAncestro : public TForm
{
    Q_OBJECT

public:
    explicit TFrmCliAncestro(QObject *owner = nullptr);

    // Runs the server's named function FunctionName with pDataIn. pDataOut receives its answer
    // and pStError the reason of a refusal; the result is the function's code (0 done, 1 refused
    // with pStError). What the connection raises reaches the caller.
    int ExecRemoteFunction(SDCOMConnection *connection, const QString &FunctionName, const Variant &pDataIn,
                           Variant &pDataOut, QString &pStError);
};
