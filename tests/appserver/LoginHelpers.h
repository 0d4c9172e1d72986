#pragma once

#include "suite/mendrel/SDCOMConnection.h"

#include <QString>

// What ProgramLogin answered.
struct LoginAnswer
{
    int code = -1;
    Variant results;
    QString errorText;
};

// Logs in as the module does: eight values (the token first), an empty results array and an
// empty error text, all by reference.
inline LoginAnswer programLogin(SDCOMConnection &connection, const QString &user, const QString &token,
                                int company = 1)
{
    VariantList values = {token,       user, QString(), QStringLiteral("A"), int32_t(company), QStringLiteral("ROzuzuve"),
                          QStringLiteral("127.0.0.1"), QStringLiteral("DCOM")};
    VariantList args = {Variant(values), Variant(VariantList()), QString()};
    LoginAnswer answer;
    answer.code = connection.AppServer().call(QStringLiteral("ProgramLogin"), args).toInt();
    answer.results = args[1];
    answer.errorText = args[2].toString();
    return answer;
}
