/*
 * Calls server functions by name through a form's ExecRemoteFunction, over a connection logged in
 * to a test database that is set up for each test. A call gives back a result code, an output
 * value and a reason text. The first test runs a table of answered and refused calls, the second
 * provokes exceptions.
 */
#include "tests/appserver/LoginHelpers.h"
#include "tests/appserver/TestDatabase.h"
#include "tests/vcl/VclTestSupport.h"

#include "suite/pastrin/TFrmCliAncestro.h"

#include "platform/rtl/Exceptions.h"

namespace {

class RemoteFunction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = std::make_unique<TestDatabase>(Engine::SQLite, 5);
        connection.ComputerName = database->computerName();
        // A failed login ends SetUp with a fatal failure, and the test body is then skipped.
        ASSERT_EQ(programLogin(connection, QStringLiteral("ADMIN"), database->tokenOf("ADMIN")).code, 0);
        form = TForm::Create<TFrmCliAncestro>(nullptr);
    }

    void TearDown() override { form->Free(); }

    // Declared before the connection, so it is destroyed after it.
    std::unique_ptr<TestDatabase> database;
    SDCOMConnection connection;
    TFrmCliAncestro *form = nullptr;
};

} // namespace

TEST_F(RemoteFunction, ReturnsTheServersCodeAnswerAndReason)
{
    struct Case
    {
        const char *name;
        const char *function;
        Variant dataIn;
        int code;
        Variant dataOut;
        bool reasonGiven;
    };
    // The demo data carries notes for the DANE form only.
    const Variant withNotes = Variant(VariantList{QStringLiteral("ROzuzuve"), QStringLiteral("FrmTovrike")});
    const Variant withoutNotes = Variant(VariantList{QStringLiteral("ROzuzuve"), QStringLiteral("FrmSinNotas")});
    const Case cases[] = {
        {"answered yes", "ExistenNotas", withNotes, 0, Variant(true), false},
        {"answered no", "ExistenNotas", withoutNotes, 0, Variant(false), false},
        {"letter case of the name ignored", "existennotas", withoutNotes, 0, Variant(false), false},
        {"refused", "ExistenNotas", Variant(QStringLiteral("sin forma")), 1, Variant(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with old contents, so a call that leaves them as they were fails:
        // success has to clear the reason, and a refusal has to clear the answer.
        Variant dataOut = QStringLiteral("previous answer");
        QString reason = QStringLiteral("previous reason");
        EXPECT_EQ(form->ExecRemoteFunction(&connection, QString::fromLatin1(c.function), c.dataIn, dataOut, reason),
                  c.code);
        EXPECT_EQ(dataOut.toString(), c.dataOut.toString());
        // Emptiness is compared apart from the text, so the refused case must leave the answer
        // unset.
        EXPECT_EQ(dataOut.isEmpty(), c.dataOut.isEmpty());
        EXPECT_EQ(!reason.isEmpty(), c.reasonGiven) << reason.toStdString();
    }

    Variant date;
    QString reason;
    EXPECT_EQ(form->ExecRemoteFunction(&connection, QStringLiteral("FechaServidor"), Variant(), date, reason), 0);
    // Delphi dates count days from 30 December 1899. Day 40000 falls in July 2009, so a zero date
    // fails here.
    EXPECT_GT(date.toDouble(), 40000.0) << "a date of this century";
}

TEST_F(RemoteFunction, WhatTheServerRaisesReachesTheCaller)
{
    Variant dataOut;
    QString reason;
    EXPECT_THROW(form->ExecRemoteFunction(&connection, QStringLiteral("NoExiste"), Variant(), dataOut, reason),
                 Exception);
    EXPECT_THROW(form->ExecRemoteFunction(nullptr, QStringLiteral("FechaServidor"), Variant(), dataOut, reason),
                 Exception);
}
