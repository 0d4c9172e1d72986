#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
    : m_previous(installDialogService(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    installDialogService(m_previous);
}

ScriptedDialogs &ScriptedDialogs::answer(TModalResult button)
{
    return answerWith([button](const DialogRequest &) {
        DialogAnswer answer;
        answer.result = button;
        return answer;
    });
}

ScriptedDialogs &ScriptedDialogs::answerFile(const QString &fileName)
{
    return answerWith([fileName](const DialogRequest &) {
        DialogAnswer answer;
        answer.result = mrOk;
        answer.fileName = fileName;
        return answer;
    });
}

ScriptedDialogs &ScriptedDialogs::answerColor(TColor color)
{
    return answerWith([color](const DialogRequest &) {
        DialogAnswer answer;
        answer.result = mrOk;
        answer.color = color;
        return answer;
    });
}

ScriptedDialogs &ScriptedDialogs::answerWith(std::function<DialogAnswer(const DialogRequest &)> responder)
{
    m_script.enqueue(std::move(responder));
    return *this;
}

DialogAnswer ScriptedDialogs::ask(const DialogRequest &request)
{
    m_requests.append(request);
    if (!m_script.isEmpty())
        return m_script.dequeue()(request);
    ++m_unscripted;
    DialogAnswer answer;
    answer.result = request.buttons.isEmpty() ? mrCancel : request.buttons.constFirst();
    answer.color = request.color;
    return answer;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList texts;
    for (const DialogRequest &request : m_requests)
        texts.append(request.text);
    return texts;
}
