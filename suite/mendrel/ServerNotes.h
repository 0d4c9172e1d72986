#pragma once

#include "platform/rtl/Variant.h"

#include <QString>
#include <QVector>

class SDCOMConnection;

struct NoteEntry
{
    int number = 0;
    QString user;      // who wrote it
    QString writtenAt; // when, as the server writes it
    QString text;
};

// The notes the application server keeps for one form of one program, reached through the
// server functions ExistenNotas, ListarNotas, AgregarNota and BorrarNota. An empty program
// stands for the program the session logged in with. The server records the session's user as
// a note's writer. Failures raise Exception with the server's text.
class ServerNotes
{
public:
    ServerNotes(SDCOMConnection &connection, const QString &program, const QString &form);

    bool exist();
    QVector<NoteEntry> list();
    void add(const QString &text);
    void remove(int number);

private:
    // Runs a note function with [program, form] and the extra values; answers its dataOut.
    Variant call(const QString &function, const VariantList &extra = {});

    SDCOMConnection &m_connection;
    QString m_program;
    QString m_form;
};
