/*
 * Reads the server's limits from the database settings, checks each against a range and converts
 * it to the unit its field holds. The first bad setting raises, so a caller gets a full set or
 * none.
 */
#include "ServerLimits.h"

#include "AccountStore.h"
#include "platform/rtl/Exceptions.h"

#include <limits>

namespace {

double positive(AccountStore &accounts, const QString &name, double most)
{
    bool ok = false;
    const double value = accounts.setting(name).toDouble(&ok);
    // Written as !(value > 0) so that NaN, for which value <= 0 would be false, is refused too.
    if (!ok || !(value > 0) || value > most)
        throw Exception(QStringLiteral("El ajuste %1 del servidor debe ser un número positivo no mayor que %2, no '%3'")
                            .arg(name)
                            .arg(most)
                            .arg(accounts.setting(name)));
    return value;
}

int milliseconds(AccountStore &accounts, const QString &name, double unitMs)
{
    // The upper bound keeps the product within int: with 60000 ms to the unit, about 35791 minutes
    // at most. A tiny value that the cast cuts to 0 becomes 1 ms.
    return qMax(1, int(positive(accounts, name, std::numeric_limits<int>::max() / unitMs) * unitMs));
}

} // namespace

ServerLimits ServerLimits::fromSettings(AccountStore &accounts)
{
    ServerLimits limits;
    limits.loginTimeoutMs = milliseconds(accounts, Setting::loginTimeoutSeconds, 1000);
    limits.frameTimeoutMs = milliseconds(accounts, Setting::frameTimeoutSeconds, 1000);
    limits.idleTimeoutMs = milliseconds(accounts, Setting::idleTimeoutMinutes, 60000);
    limits.connectionsPerAddress = int(positive(accounts, Setting::connectionsPerAddress, 1e6));
    limits.pendingConnections = int(positive(accounts, Setting::pendingConnections, 1e6));
    limits.statementTimeoutMs = milliseconds(accounts, Setting::statementTimeoutSeconds, 1000);
    // A frame's length has 32 bits.
    limits.replyLimitBytes = qint64(positive(accounts, Setting::replyLimitMegabytes, 4095) * (1 << 20));
    return limits;
}
