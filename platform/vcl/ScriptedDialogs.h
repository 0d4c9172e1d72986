#pragma once

#include "Dialogs.h"

#include <QQueue>
#include <QVector>

// A dialog service for tests: answers dialogs in the order they were scripted and records every
// request. A dialog beyond the script gets the answer of a user pressing the first button (Cancel
// for file and colour dialogs) and is counted as unscripted. Installs itself while it lives.
class ScriptedDialogs : public DialogService
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // The next dialog is answered by pressing this button.
    ScriptedDialogs &answer(TModalResult button);
    // The next dialog (a save dialog) is accepted with this file name.
    ScriptedDialogs &answerFile(const QString &fileName);
    // The next dialog (a colour dialog) is accepted with this colour.
    ScriptedDialogs &answerColor(TColor color);
    // Runs while the next dialog is "open" (to look at the application meanwhile), then answers.
    ScriptedDialogs &answerWith(std::function<DialogAnswer(const DialogRequest &)> responder);

    DialogAnswer ask(const DialogRequest &request) override;

    const QVector<DialogRequest> &requests() const { return m_requests; }
    QStringList texts() const;
    int unscripted() const { return m_unscripted; }
    int pending() const { return static_cast<int>(m_script.size()); }

private:
    QQueue<std::function<DialogAnswer(const DialogRequest &)>> m_script;
    QVector<DialogRequest> m_requests;
    int m_unscripted = 0;
    DialogService *m_previous = nullptr;
};
