/*
 * Gives the data tests a client dataset wired to an in-memory provider, a packet builder, a helper
 * that returns the message of an expected exception, and readable output for failed comparisons.
 */
#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/InMemoryProvider.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>
#include <type_traits>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace beside QString.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const Variant &value, std::ostream *os)
{
    *os << debugText(value).toStdString();
}

inline DataPacket makePacket(const QVector<ColumnDef> &columns, const QVector<VariantList> &rows)
{
    DataPacket packet(columns);
    for (const VariantList &row : rows)
        packet.appendRow(row);
    return packet;
}

// Runs f, expecting it to raise E; gives the message (empty, and a failure, when it did not).
template <typename E, typename F>
QString messageOf(F &&f)
{
    try {
        f();
    } catch (const Exception &error) {
        // Classes derived from E are accepted as well. Catching the common base lets an exception
        // of another class be reported by its name and message; for E = Exception no check is
        // needed.
        if constexpr (std::is_same_v<E, Exception>)
            return error.message();
        else if (dynamic_cast<const E *>(&error))
            return error.message();
        ADD_FAILURE() << "raised " << error.className().toStdString() << ": " << error.message().toStdString();
        return QString();
    }
    ADD_FAILURE() << "raised nothing";
    return QString();
}

// A client dataset served by an in-memory provider named "Rows".
struct ServedDataSet
{
    explicit ServedDataSet(const DataPacket &rows, const QString &name = QStringLiteral("QryTest"))
        : dataSet(nullptr, name)
    {
        provider.setRows(QStringLiteral("Rows"), rows);
        dataSet.SetRemoteServer(&provider);
        dataSet.SetProviderName(QStringLiteral("Rows"));
    }

    // Declared before dataSet, which is given its address, so that it is destroyed after it.
    InMemoryProvider provider;
    TClientDataSet dataSet;
};
