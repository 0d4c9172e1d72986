#pragma once

#include <QString>

class ScriptedDialogs;

// What a user does on the DANE parameter form.
namespace DaneUser {

// Opens the selection dialog and accepts it as it stands: every contract of the company. Raises
// when the dialog did not show.
void selectAllContracts();
// The demo's five prototypes, the accumulation history and March 2024 with its last day as the
// process date; reportKind 0 by cost centre, 1 by level (levelIndex of the level choice).
void fillParameters(int reportKind, int levelIndex);
// Chooses the output and presses the preview button: a file output gets the save dialog
// answered with path, then the success message is confirmed.
void requestOutput(int outputChoice, const QString &path, ScriptedDialogs &dialogs);

} // namespace DaneUser
