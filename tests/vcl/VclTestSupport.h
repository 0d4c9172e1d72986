/*
 * Registers a global Google Test environment that creates the QApplication before the first test
 * and deletes it after the last, and makes failure messages show a QString as quoted text.
 */
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

// The QApplication every widget test needs, made once per test program.
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so they must outlive this call.
        static int argc = 1;
        static char name[] = "tests_vcl";
        static char *argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
    }
    void TearDown() override { delete m_application; }

private:
    QApplication *m_application = nullptr;
};

inline ::testing::Environment *const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
