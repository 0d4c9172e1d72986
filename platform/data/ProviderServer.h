#pragma once

#include "DataPacket.h"
#include "Param.h"

#include <QString>

// What a client dataset needs of its remote server: the rows a named provider returns for a
// command text and parameters. Implemented by the application server's connection; failures
// raise EDatabaseError with the server's message.
class IProviderServer
{
public:
    virtual ~IProviderServer() = default;
    virtual DataPacket getRecords(const QString &providerName, const QString &commandText,
                                  const TParams &params) = 0;
};
