#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>

// The runtime's exception classes. Every failure of the system is one of these, carrying a message
// meant for the person using the program.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);
    ~Exception() override;

    const QString &message() const { return m_message; }
    void setMessage(const QString &message);
    // The runtime class name ("EConvertError", ...), as the error display reports it.
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char *what() const noexcept override { return m_what.constData(); }

    // The exception in flight (inside a catch block) as a runtime exception: runtime exceptions
    // are copied as they are (keeping their class), std::bad_alloc becomes EOutOfMemory, other
    // std::exceptions become Exception with their what(). The result owns a copy.
    static std::unique_ptr<Exception> fromCurrent();
    // A heap copy of this exception with its dynamic class kept.
    virtual std::unique_ptr<Exception> clone() const;
    // Throws this exception again with its dynamic class.
    [[noreturn]] virtual void raise() const;

private:
    QString m_message;
    QByteArray m_what;
};

#define ZORVAN_DECLARE_EXCEPTION(Name, Base)                                                    \
    class Name : public Base                                                                    \
    {                                                                                           \
    public:                                                                                     \
        using Base::Base;                                                                       \
        QString className() const override { return QStringLiteral(#Name); }                    \
        std::unique_ptr<Exception> clone() const override { return std::make_unique<Name>(*this); } \
        [[noreturn]] void raise() const override { throw *this; }                               \
    };

// The silent abort: stops an operation without any message (see Abort()).
class EAbort : public Exception
{
public:
    EAbort();
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EAbort"); }
    std::unique_ptr<Exception> clone() const override { return std::make_unique<EAbort>(*this); }
    [[noreturn]] void raise() const override { throw *this; }
};

ZORVAN_DECLARE_EXCEPTION(EConvertError, Exception)
ZORVAN_DECLARE_EXCEPTION(EVariantError, Exception)
ZORVAN_DECLARE_EXCEPTION(EDatabaseError, Exception)
ZORVAN_DECLARE_EXCEPTION(EListError, Exception)
ZORVAN_DECLARE_EXCEPTION(EOutOfMemory, Exception)
ZORVAN_DECLARE_EXCEPTION(EOutOfResources, EOutOfMemory)
ZORVAN_DECLARE_EXCEPTION(EResNotFound, Exception)

// Raises EAbort.
[[noreturn]] void Abort();
