#pragma once

#include "platform/data/ClientDataSet.h"

// The suite's client dataset: a client dataset whose remote server is the application server's
// connection (SDCOMConnection), with the two settings the suite's layouts store on it. Company
// and SAuditFields are kept as set; the datasets of this module store 0 and false, and nothing
// in the dataset itself depends on them.
class SClientDataSet : public TClientDataSet
{
    Q_OBJECT

public:
    explicit SClientDataSet(QObject *owner = nullptr, const QString &name = QString());

    int Company() const { return m_company; }
    void SetCompany(int company) { m_company = company; }
    bool SAuditFields() const { return m_auditFields; }
    void SetSAuditFields(bool auditFields) { m_auditFields = auditFields; }

private:
    int m_company = 0;
    bool m_auditFields = false;
};
