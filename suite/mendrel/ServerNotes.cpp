/*
 * Reads and changes the notes of one program and form through named server functions. Each
 * operation goes through call, which connects if needed and turns a nonzero answer into an
 * exception.
 */
#include "ServerNotes.h"

#include "SDCOMConnection.h"

#include "platform/rtl/Exceptions.h"

ServerNotes::ServerNotes(SDCOMConnection &connection, const QString &program, const QString &form)
    : m_connection(connection), m_program(program), m_form(form)
{
}

bool ServerNotes::exist()
{
    return call(QStringLiteral("ExistenNotas")).toBool();
}

QVector<NoteEntry> ServerNotes::list()
{
    const Variant rows = call(QStringLiteral("ListarNotas"));
    QVector<NoteEntry> notes;
    // An answer that is not an array means no notes.
    if (!rows.isArray())
        return notes;
    for (int i = rows.lowBound(); i <= rows.highBound(); ++i) {
        const Variant &row = rows[i];
        // Columns are counted from the row's own lower bound, whatever it is.
        const int low = row.lowBound();
        notes.append({row[low].toInt(), row[low + 1].toString(), row[low + 2].toString(), row[low + 3].toString()});
    }
    return notes;
}

void ServerNotes::add(const QString &text)
{
    call(QStringLiteral("AgregarNota"), {text});
}

void ServerNotes::remove(int number)
{
    call(QStringLiteral("BorrarNota"), {int32_t(number)});
}

Variant ServerNotes::call(const QString &function, const VariantList &extra)
{
    VariantList dataIn = {m_program, m_form};
    for (const Variant &value : extra)
        dataIn.append(value);
    // The server fills these by reference: slot 1 brings back the result, slot 2 the error text.
    VariantList args = {Variant(dataIn), Variant(), QString()};
    if (m_connection.AppServer().call(function, args).toInt() != 0)
        throw Exception(args[2].toString());
    return args[1];
}
