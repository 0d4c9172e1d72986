/*
 * Answers record requests from a table of handlers keyed by provider name and keeps a log of the
 * requests.
 */
#include "InMemoryProvider.h"

#include "platform/rtl/Exceptions.h"

void InMemoryProvider::setHandler(const QString &providerName, Handler handler)
{
    m_handlers.insert(providerName, std::move(handler));
}

void InMemoryProvider::setRows(const QString &providerName, const DataPacket &rows)
{
    // The lambda captures the packet by value, so the argument need not outlive this call.
    setHandler(providerName, [rows](const QString &, const TParams &) { return rows; });
}

DataPacket InMemoryProvider::getRecords(const QString &providerName, const QString &commandText,
                                        const TParams &params)
{
    Request request{providerName, commandText, {}};
    for (int i = 0; i < params.Count(); ++i)
        request.paramValues.append(params[i].Value());
    // Logged before the lookup, so a request for an unknown provider is recorded too.
    m_requests.append(request);
    const auto handler = m_handlers.constFind(providerName);
    if (handler == m_handlers.constEnd())
        throw EDatabaseError(QStringLiteral("Provider '%1' not found").arg(providerName));
    return (*handler)(commandText, params);
}
