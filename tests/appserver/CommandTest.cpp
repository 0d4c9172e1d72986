#include "LoginHelpers.h"

#include "rtl/Exceptions.h"
#include "suite/appserver/AccountStore.h"
#include "suite/appserver/SqlConnection.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(ZORVAN_APPSERVER_PROGRAM), arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A digest of every row of the demo tables, whatever order the rows are stored in.
QByteArray contentDigest(const QString &path)
{
    DatabaseLocation location;
    location.path = path;
    SqlConnection connection(location, SqlConnection::Access::ReadWrite);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const char *table : {"GN_EMPRE", "GN_CCOST", "GN_NIVEL", "GN_ANIVE", "BI_EMPLE", "NM_CONTR", "NM_TPROT",
                              "NM_PROTO", "NM_ACUMU", "NM_PRENO", "NM_FASOP"}) {
        QSqlQuery &rows = connection.run(QStringLiteral("SELECT * FROM %1").arg(table));
        QStringList lines;
        while (rows.next()) {
            QString line;
            for (int i = 0; i < rows.record().count(); ++i)
                line += rows.value(i).toString() + u'|';
            lines << line;
        }
        rows.finish();
        lines.sort();
        digest.addData(lines.join(u'\n').toUtf8());
    }
    return digest.result();
}

TEST(Commands, DemoDataDependsOnlyOnTheSeed)
{
    QTemporaryDir folder;
    const QString first = folder.filePath("a.sqlite"), second = folder.filePath("b.sqlite"),
                  third = folder.filePath("c.sqlite");
    const ProgramRun a = runProgram({"init", "--db", first, "--demo", "--contracts", "150", "--seed", "5"});
    const ProgramRun b = runProgram({"init", "--db", second, "--demo", "--contracts", "150", "--seed", "5"});
    const ProgramRun c = runProgram({"init", "--db", third, "--demo", "--contracts", "150", "--seed", "6"});
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    EXPECT_EQ(contentDigest(first), contentDigest(second));
    EXPECT_NE(contentDigest(first), contentDigest(third));
    // One fresh session per demo user, never the same token twice.
    EXPECT_EQ(a.out.split(u'\n', Qt::SkipEmptyParts).size(), 3);
    EXPECT_NE(a.out, b.out);
    // An existing database is never overwritten.
    EXPECT_NE(runProgram({"init", "--db", first, "--demo"}).exitCode, 0);
}

TEST(Commands, UserSessionAndPassword)
{
    QTemporaryDir folder;
    const QString db = folder.filePath("u.sqlite");
    ASSERT_EQ(runProgram({"init", "--db", db, "--demo", "--contracts", "10"}).exitCode, 0);
    ASSERT_EQ(runProgram({"user", "--db", db, "--user", "NUEVO", "--type", "C", "--name", "Usuario nuevo", "--flags",
                          "SNNNS", "--companies", "2,3"})
                  .exitCode,
              0);
    const ProgramRun session = runProgram({"session", "--db", db, "--user", "NUEVO"});
    ASSERT_EQ(session.exitCode, 0) << session.err.toStdString();
    SDCOMConnection connection;
    connection.ComputerName = db;
    const LoginAnswer answer = programLogin(connection, QStringLiteral("NUEVO"), session.out.trimmed(), 2);
    ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
    EXPECT_EQ(answer.results[7].toString(), "2,3");
    EXPECT_EQ(answer.results[11].toString(), "2CSNNNS");

    // The password comes from standard input, never from the command line.
    const ProgramRun passwd = runProgram({"passwd", "--db", db, "--user", "NUEVO"}, "secreto del usuario\n");
    ASSERT_EQ(passwd.exitCode, 0) << passwd.err.toStdString();
    EXPECT_FALSE(passwd.out.contains("secreto") || passwd.err.contains("secreto"));
    DatabaseLocation location;
    location.path = db;
    SqlConnection admin(location, SqlConnection::Access::ReadWrite);
    EXPECT_NO_THROW(AccountStore(admin).signIn(QStringLiteral("NUEVO"), QStringLiteral("secreto del usuario")));
    EXPECT_NE(runProgram({"user", "--db", db, "--user", "X", "--type", "Z"}).exitCode, 0);
}

TEST(Commands, SettingIsReadChangedAndCheckedForLimits)
{
    QTemporaryDir folder;
    const QString db = folder.filePath("s.sqlite");
    ASSERT_EQ(runProgram({"init", "--db", db}).exitCode, 0);
    EXPECT_EQ(runProgram({"setting", "--db", db, "--name", "statement_timeout_seconds"}).out.trimmed(), "300");
    EXPECT_EQ(runProgram({"setting", "--db", db, "--name", "statement_timeout_seconds", "--value", "30"}).exitCode, 0);
    for (const char *bad : {"0", "-5", "pronto"}) {
        SCOPED_TRACE(bad);
        const ProgramRun refused = runProgram({"setting", "--db", db, "--name", "statement_timeout_seconds", "--value", bad});
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(refused.err.contains("statement_timeout_seconds")) << refused.err.toStdString();
    }
    EXPECT_EQ(runProgram({"setting", "--db", db, "--name", "statement_timeout_seconds"}).out.trimmed(), "30");
}

} // namespace
