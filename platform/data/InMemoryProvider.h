#pragma once

#include "ProviderServer.h"

#include <QHash>
#include <QString>

#include <functional>

// A remote server held in memory, for tests and benchmarks: each provider name answers with a
// function of the command text and parameters. Records every request.
class InMemoryProvider : public IProviderServer
{
public:
    using Handler = std::function<DataPacket(const QString &commandText, const TParams &params)>;

    struct Request
    {
        QString providerName;
        QString commandText;
        VariantList paramValues;
    };

    void setHandler(const QString &providerName, Handler handler);
    // A provider that returns the same rows whatever it is sent.
    void setRows(const QString &providerName, const DataPacket &rows);

    DataPacket getRecords(const QString &providerName, const QString &commandText,
                          const TParams &params) override;

    const QVector<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    QHash<QString, Handler> m_handlers;
    QVector<Request> m_requests;
};
