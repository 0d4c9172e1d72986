/*
 * Turns message, save-file and colour calls into DialogRequest values and hands them to one
 * replaceable DialogService. Each entry point fills a request, sends it through askModal and reads
 * the DialogAnswer that comes back. QtDialogService is the fallback: it translates modal results
 * into Qt buttons, runs a Qt dialog and translates the click back. The pointer g_installed is the
 * shared state that decides which service answers. The two dialog components keep their settings
 * between calls and change the stored file name or colour only when the answer is mrOk.
 */
#include "Dialogs.h"

#include "Application.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonText
{
    TModalResult result;
    QMessageBox::StandardButton standard;
};

// mrAll has no row because QMessageBox offers no standard button for it; askMessage adds that one
// as a custom button.
constexpr ButtonText kStandardButtons[] = {
    {mrOk, QMessageBox::Ok},         {mrCancel, QMessageBox::Cancel}, {mrAbort, QMessageBox::Abort},
    {mrRetry, QMessageBox::Retry},   {mrIgnore, QMessageBox::Ignore}, {mrYes, QMessageBox::Yes},
    {mrNo, QMessageBox::No},         {mrNoToAll, QMessageBox::NoToAll},
    {mrYesToAll, QMessageBox::YesToAll}, {mrClose, QMessageBox::Close},
};

QMessageBox::StandardButton standardButton(TModalResult result)
{
    for (const ButtonText &button : kStandardButtons) {
        if (button.result == result)
            return button.standard;
    }
    // A result without a row, such as mrNone, gets an OK button.
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(DialogRequest::Icon icon)
{
    switch (icon) {
    case DialogRequest::Icon::Error: return QMessageBox::Critical;
    case DialogRequest::Icon::Warning: return QMessageBox::Warning;
    case DialogRequest::Icon::Information: return QMessageBox::Information;
    case DialogRequest::Icon::Question: return QMessageBox::Question;
    case DialogRequest::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// "PDF|*.pdf|Hojas|*.xls;*.xlsx" becomes Qt's "PDF (*.pdf)" and "Hojas (*.xls *.xlsx)".
QStringList nameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs, so a trailing description without a pattern is dropped:
    // "PDF|*.pdf|Hojas" splits into three parts but yields one filter. An empty filter splits into
    // a single empty part and yields none.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The two-argument arg() fills both places in one pass, so a "%2" inside a description
        // stays plain text.
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns));
    }
    return filters;
}

// The production service: Qt's own (non-native) dialogs, driven like any widget.
class QtDialogService : public DialogService
{
public:
    DialogAnswer ask(const DialogRequest &request) override
    {
        switch (request.kind) {
        case DialogRequest::Kind::MessageBox:
        case DialogRequest::Kind::MessageDialog:
        case DialogRequest::Kind::ShowMessage: return askMessage(request);
        case DialogRequest::Kind::SaveFile: return askSaveFile(request);
        case DialogRequest::Kind::Color: return askColor(request);
        }
        // A default answer carries mrCancel, so a kind outside the switch reads as cancelled.
        return {};
    }

private:
    static DialogAnswer askMessage(const DialogRequest &request)
    {
        QMessageBox box(messageIcon(request.icon), request.caption, request.text);
        // The answer is found by button pointer, since the value exec() returns is Qt's own: a
        // StandardButton or, for the custom All button, an opaque number.
        QHash<QAbstractButton *, TModalResult> results;
        for (TModalResult result : request.buttons) {
            QAbstractButton *button = result == mrAll
                ? box.addButton(QStringLiteral("All"), QMessageBox::AcceptRole)
                : box.addButton(standardButton(result));
            results.insert(button, result);
        }
        box.exec();
        DialogAnswer answer;
        // No clicked button, or one that is not in the map, counts as mrCancel.
        answer.result = results.value(box.clickedButton(), mrCancel);
        return answer;
    }

    static DialogAnswer askSaveFile(const DialogRequest &request)
    {
        QFileDialog dialog(nullptr, request.text);
        // Qt wants this option set before the other properties of the dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(nameFilters(request.filter));
        dialog.setDefaultSuffix(request.defaultExt);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        DialogAnswer answer;
        // When the user cancels, the answer keeps its defaults: mrCancel and an empty name.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            answer.result = mrOk;
            answer.fileName = dialog.selectedFiles().constFirst();
        }
        return answer;
    }

    static DialogAnswer askColor(const DialogRequest &request)
    {
        QColorDialog dialog(toQColor(request.color));
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        DialogAnswer answer;
        if (dialog.exec() == QDialog::Accepted) {
            answer.result = mrOk;
            answer.color = fromQColor(dialog.selectedColor());
        }
        return answer;
    }
};

DialogService *g_installed = nullptr;

// The service is looked up inside the callback, so the request goes to the one installed at the
// moment runModal calls it.
DialogAnswer askModal(const DialogRequest &request)
{
    return runModal([&] { return dialogService().ask(request); });
}

QList<TModalResult> messageBoxButtons(unsigned flags)
{
    // The low four bits hold the button set and the next four the icon, which messageBoxIcon
    // reads. For MB_YESNOCANCEL | MB_ICONWARNING, 0x33, this mask leaves 0x03 (Yes, No, Cancel)
    // and the other leaves 0x30 (Warning). MB_OK is 0 and falls to the default.
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return {mrOk, mrCancel};
    case MB_ABORTRETRYIGNORE: return {mrAbort, mrRetry, mrIgnore};
    case MB_YESNOCANCEL: return {mrYes, mrNo, mrCancel};
    case MB_YESNO: return {mrYes, mrNo};
    case MB_RETRYCANCEL: return {mrRetry, mrCancel};
    default: return {mrOk};
    }
}

DialogRequest::Icon messageBoxIcon(unsigned flags)
{
    // MB_ICONERROR and MB_ICONEXCLAMATION equal values already listed, so they are covered; a case
    // of their own would be a duplicate and not compile.
    switch (flags & 0xF0) {
    case MB_ICONSTOP: return DialogRequest::Icon::Error;
    case MB_ICONQUESTION: return DialogRequest::Icon::Question;
    case MB_ICONWARNING: return DialogRequest::Icon::Warning;
    case MB_ICONINFORMATION: return DialogRequest::Icon::Information;
    default: return DialogRequest::Icon::None;
    }
}

QList<TModalResult> messageDlgButtons(TMsgDlgButtons buttons)
{
    // A bit set has no order of its own, so the order of this table becomes the display order:
    // mbCancel | mbYes gives Yes, then Cancel.
    static constexpr std::pair<TMsgDlgBtn, TModalResult> kOrder[] = {
        {mbYes, mrYes},     {mbNo, mrNo},           {mbOK, mrOk},           {mbCancel, mrCancel},
        {mbAbort, mrAbort}, {mbRetry, mrRetry},     {mbIgnore, mrIgnore},   {mbAll, mrAll},
        {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}, {mbClose, mrClose},
    };
    QList<TModalResult> results;
    for (const auto &[button, result] : kOrder) {
        if (buttons & button)
            results.append(result);
    }
    return results;
}

// mtCustom ends up without an icon, and messageDlgCaption gives it the application title.
DialogRequest::Icon messageDlgIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return DialogRequest::Icon::Warning;
    case mtError: return DialogRequest::Icon::Error;
    case mtInformation: return DialogRequest::Icon::Information;
    case mtConfirmation: return DialogRequest::Icon::Question;
    case mtCustom: break;
    }
    return DialogRequest::Icon::None;
}

// The caption the original runtime gives a message dialog of each type.
QString messageDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return Application().Title();
}

// A name typed without an extension gets the default one, as the original dialog does.
QString withDefaultExt(const QString &fileName, const QString &defaultExt)
{
    // Whatever follows the last dot counts as an extension: with a default of "pdf", "informe"
    // becomes "informe.pdf" but "informe.v2" stays as it is. A default written as ".pdf" loses its
    // dot below, so the name does not get two.
    if (defaultExt.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    QString extension = defaultExt;
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    return fileName + QLatin1Char('.') + extension;
}

} // namespace

DialogService &dialogService()
{
    // Built on the first call, and kept for the rest of the program, so a reference to it stays
    // valid after another service is installed.
    static QtDialogService qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

// The service is neither copied nor deleted here, so it must outlive its installation. Passing the
// returned pointer back in restores the earlier state, even when it is nullptr.
DialogService *installDialogService(DialogService *service)
{
    DialogService *previous = g_installed;
    g_installed = service;
    return previous;
}

int showMessageBox(const QString &text, const QString &caption, unsigned flags)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::MessageBox;
    request.text = text;
    request.caption = caption;
    request.icon = messageBoxIcon(flags);
    request.buttons = messageBoxButtons(flags);
    return askModal(request).result;
}

TModalResult MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::MessageDialog;
    request.text = message;
    request.caption = messageDlgCaption(type);
    request.icon = messageDlgIcon(type);
    request.buttons = messageDlgButtons(buttons);
    return askModal(request).result;
}

void ShowMessage(const QString &message)
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::ShowMessage;
    request.text = message;
    request.caption = Application().Title();
    request.buttons = {mrOk};
    askModal(request);
}

TSaveDialog::TSaveDialog(QObject *owner, const QString &name)
    : TComponent(owner, name)
{
}

// FileName is both the initial name and the result, so a cancelled dialog leaves it unchanged and
// the next call starts from the same name.
bool TSaveDialog::Execute()
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::SaveFile;
    request.text = m_title;
    request.caption = m_title;
    request.filter = m_filter;
    request.defaultExt = m_defaultExt;
    request.fileName = m_fileName;
    request.overwritePrompt = (m_options & ofOverwritePrompt) != 0;
    const DialogAnswer answer = askModal(request);
    if (answer.result != mrOk)
        return false;
    // Applied to the answer of whichever service is in use, so a bare name gets its extension even
    // if the service did not add one.
    m_fileName = withDefaultExt(answer.fileName, m_defaultExt);
    return true;
}

TColorDialog::TColorDialog(QObject *owner, const QString &name)
    : TComponent(owner, name)
{
}

// The stored colour preselects the dialog and is replaced only on mrOk, so each accepted colour is
// the starting point of the next call.
bool TColorDialog::Execute()
{
    DialogRequest request;
    request.kind = DialogRequest::Kind::Color;
    request.color = m_color;
    const DialogAnswer answer = askModal(request);
    if (answer.result != mrOk)
        return false;
    m_color = answer.color;
    return true;
}
