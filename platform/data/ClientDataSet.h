#pragma once

#include "DataSet.h"
#include "Param.h"
#include "platform/rtl/StringList.h"

class IProviderServer;

// A dataset whose rows come from a provider of the remote server when it opens.
// The SQL lines and the command text are one text: CommandText() gives every line followed by
// CR LF; SetCommandText on a closed dataset replaces the lines (split at line breaks); a line
// added later follows. The parameters are re-parsed from the text whenever it changes, keeping
// the values of parameters that stay.
class TClientDataSet : public TDataSet
{
    Q_OBJECT

public:
    explicit TClientDataSet(QObject *owner = nullptr, const QString &name = QString());
    ~TClientDataSet() override;

    const QString &ProviderName() const { return m_providerName; }
    void SetProviderName(const QString &name) { m_providerName = name; }
    IProviderServer *RemoteServer() const { return m_remoteServer; }
    void SetRemoteServer(IProviderServer *server) { m_remoteServer = server; }

    TStringList &SQL() { return m_sql; }
    const TStringList &SQL() const { return m_sql; }
    const QString &CommandText() const; // valid until the SQL lines change
    // Raises EDatabaseError when the dataset is open.
    void SetCommandText(const QString &text);

    TParams &Params() { return syncedParams(); }
    const TParams &Params() const { return syncedParams(); }
    TParam &ParamByName(const QString &name) { return syncedParams().ParamByName(name); }

    // Writes the rows as an XML data packet (metadata, then one ROW element per row); the file is
    // replaced atomically.
    void SaveToFile(const QString &fileName) const;

protected:
    DataPacket fetchRows() override;

private:
    QString m_providerName;
    IProviderServer *m_remoteServer = nullptr;
    // The parameters follow the text lazily: a text grown piece by piece is parsed once, when
    // its parameters are next wanted, and a text set again unchanged is not parsed at all.
    TParams &syncedParams() const;

    TStringList m_sql;
    mutable TParams m_params;
    mutable QString m_parsedText;
    mutable bool m_textChanged = false;
};
