/*
 * Checks that thrown values can be turned into Exception objects and that such an object keeps its
 * dynamic class when cloned or raised. A helper runs a thrower and converts the result, so one
 * table can compare std::bad_alloc, an int and the runtime's own classes through the same calls.
 */
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

std::unique_ptr<Exception> caught(const std::function<void()> &thrower)
{
    try {
        // The conversion must happen inside the handler, where the exception is still current; a
        // null result means nothing was thrown.
        thrower();
    } catch (...) {
        return Exception::fromCurrent();
    }
    return nullptr;
}

TEST(ExceptionsTest, FromCurrentKeepsRuntimeClassesAndMapsTheRest)
{
    const struct {
        const char *name;
        std::function<void()> thrower;
        const char *className;
        const char *message;
    } cases[] = {
        {"convert", [] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); }, "EConvertError", "'x' is not a valid integer value"},
        {"resources", [] { throw EOutOfResources(QStringLiteral("no handles")); }, "EOutOfResources", "no handles"},
        {"abort", [] { Abort(); }, "EAbort", "Operation aborted"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "EOutOfMemory", "Out of memory"},
        {"std", [] { throw std::runtime_error("disk full"); }, "Exception", "disk full"},
        {"other", [] { throw 42; }, "Exception", "Unknown exception"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Exception> error = caught(c.thrower);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->className(), QString::fromUtf8(c.className));
        EXPECT_EQ(error->message(), QString::fromUtf8(c.message));
        EXPECT_STREQ(error->what(), c.message);
    }
    EXPECT_NE(dynamic_cast<EOutOfMemory *>(caught([] { throw std::bad_alloc(); }).get()), nullptr);
    // EOutOfResources must derive from EOutOfMemory, so that a handler for the latter catches
    // both.
    EXPECT_NE(dynamic_cast<EOutOfMemory *>(caught([] { throw EOutOfResources(QString()); }).get()), nullptr);
}

TEST(ExceptionsTest, CloneAndRaiseKeepTheDynamicClass)
{
    const EDatabaseError original(QStringLiteral("No se encontró el proveedor"));
    const Exception &base = original;
    const std::unique_ptr<Exception> copy = base.clone();
    EXPECT_EQ(copy->className(), QStringLiteral("EDatabaseError"));
    // Throwing through the base type would slice the object, so raise has to throw the derived
    // class itself.
    EXPECT_THROW(copy->raise(), EDatabaseError);

    Exception changed(QStringLiteral("a"));
    changed.setMessage(QString::fromUtf8("ñ"));
    EXPECT_STREQ(changed.what(), "ñ");
}

} // namespace
