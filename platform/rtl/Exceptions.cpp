/*
 * Turns whatever is being thrown into an owned Exception object that can outlive the catch block
 * and be thrown again later. Because clone and raise are virtual, a derived class that overrides
 * them keeps its own type on the way.
 */
#include "Exceptions.h"

#include <new>

Exception::Exception(QString message)
    : m_message(std::move(message)), m_what(m_message.toUtf8())
{
}

Exception::~Exception() = default;

void Exception::setMessage(const QString &message)
{
    m_message = message;
    m_what = message.toUtf8();
}

std::unique_ptr<Exception> Exception::fromCurrent()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return std::make_unique<Exception>(QStringLiteral("No exception is being handled"));
    try {
        // Rethrowing lets the handlers sort by type. They run from specific to general, since a
        // std::exception handler placed first would take the two above it.
        std::rethrow_exception(current);
    } catch (const Exception &error) {
        return error.clone();
    } catch (const std::bad_alloc &) {
        return std::make_unique<EOutOfMemory>(QStringLiteral("Out of memory"));
    } catch (const std::exception &error) {
        return std::make_unique<Exception>(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return std::make_unique<Exception>(QStringLiteral("Unknown exception"));
    }
}

std::unique_ptr<Exception> Exception::clone() const
{
    return std::make_unique<Exception>(*this);
}

void Exception::raise() const
{
    throw *this;
}

EAbort::EAbort()
    : Exception(QStringLiteral("Operation aborted"))
{
}

void Abort()
{
    throw EAbort();
}
