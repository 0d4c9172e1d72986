#pragma once

#include "ModuleTestSupport.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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

class ScriptedDialogs;

// What a user does on the DANE parameter form.
namespace DaneUser {

// Opens the selection dialog and accepts it as it stands: every contract of the company.
void selectAllContracts();
// The demo's five prototypes, the accumulation history and March 2024 with its last day as the
// process date; reportKind 0 by cost centre, 1 by level (levelIndex of the level choice).
void fillParameters(int reportKind, int levelIndex);
// Chooses the output and presses the preview button: a file output gets the save dialog
// answered with path, then the success message is confirmed.
void requestOutput(int outputChoice, const QString &path, ScriptedDialogs &dialogs);

} // namespace DaneUser
