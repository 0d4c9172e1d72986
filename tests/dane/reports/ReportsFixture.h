#pragma once

#include "tests/host/ModuleTestSupport.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The module loaded through its entry points by the demo user ADMIN on a demo database, its
// company chosen; unloaded after the test.
class LoadedModule : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    IsolatedSuite suite;
    TestDatabase *database = nullptr;
    QTemporaryDir output;
};

// Printing goes into this PDF file instead of the default printer, until the test's end.
void printIntoPdf(const QString &file);

// The text pdftotext reads from a PDF, its layout kept; empty when it cannot read it.
QString pdfText(const QString &path);

// Closes the next preview window once it shows, noting its caption, title-bar buttons and pages.
struct PreviewWatch
{
    QString caption;
    bool onlySystemMenu = false;
    int pages = 0;
    int shown = 0;

    void watch();
};


// Readable test output.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
