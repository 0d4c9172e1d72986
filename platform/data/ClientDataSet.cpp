/*
 * Keeps a dataset's SQL text and its parameters in step and passes both to the remote server when
 * rows are fetched. Edits to the SQL lines only raise a flag; syncedParams does the parsing when
 * parameters are next needed. Saving goes the other way, from the open dataset to an XML file.
 */
#include "ClientDataSet.h"

#include "DataPacket.h"
#include "DataSetError_p.h"
#include "ProviderServer.h"
#include "XmlDataPacket_p.h"

#include <QSaveFile>

TClientDataSet::TClientDataSet(QObject *owner, const QString &name) : TDataSet(owner, name)
{
    m_sql.OnChange = [this] { m_textChanged = true; };
}

TClientDataSet::~TClientDataSet() = default;

const QString &TClientDataSet::CommandText() const
{
    return m_sql.Text();
}

void TClientDataSet::SetCommandText(const QString &text)
{
    if (Active())
        throw dataSetError(this, QStringLiteral("Cannot perform this operation on an open dataset"));
    m_sql.SetText(text);
}

TParams &TClientDataSet::syncedParams() const
{
    if (m_textChanged) {
        QString text = CommandText();
        if (text != m_parsedText) {
            m_params.ParseSQL(text);
            m_parsedText = std::move(text);
        }
        // Cleared only after parsing, so a parse that throws is tried again on the next call.
        m_textChanged = false;
    }
    return m_params;
}

void TClientDataSet::SaveToFile(const QString &fileName) const
{
    if (!Active())
        throw dataSetError(this, QStringLiteral("Cannot perform this operation on a closed dataset"));
    // QSaveFile writes to a temporary file; each throw before commit discards it and leaves an
    // existing target untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    if (!writeXmlDataPacket(file, *this)) {
        // A failed write without a device error means the content was refused.
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("A text holds a control character that XML cannot carry.");
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason));
    }
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

DataPacket TClientDataSet::fetchRows()
{
    if (!m_remoteServer)
        throw dataSetError(this, QStringLiteral("No remote server is assigned"));
    if (m_providerName.isEmpty())
        throw dataSetError(this, QStringLiteral("No provider name is assigned"));
    // Must come before m_parsedText is read, since this call brings that text up to date.
    const TParams &params = syncedParams();
    return m_remoteServer->getRecords(m_providerName, m_parsedText, params);
}
