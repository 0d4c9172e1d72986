#pragma once

#include "Graphics.h"

#include "platform/rtl/Component.h"

#include <QList>
#include <QString>

#include <functional>

// Modal results of the original runtime; the message-box answers IDOK .. IDNO share the values.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

inline constexpr int IDOK = mrOk;
inline constexpr int IDCANCEL = mrCancel;
inline constexpr int IDABORT = mrAbort;
inline constexpr int IDRETRY = mrRetry;
inline constexpr int IDIGNORE = mrIgnore;
inline constexpr int IDYES = mrYes;
inline constexpr int IDNO = mrNo;

// Message-box flags: one button set, one icon.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x02;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_RETRYCANCEL = 0x05;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = MB_ICONSTOP;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// Buttons of MessageDlg as a bit set: TMsgDlgButtons(mbYes) | mbNo.
enum TMsgDlgBtn : unsigned {
    mbYes = 0x001, mbNo = 0x002, mbOK = 0x004, mbCancel = 0x008, mbAbort = 0x010, mbRetry = 0x020,
    mbIgnore = 0x040, mbAll = 0x080, mbNoToAll = 0x100, mbYesToAll = 0x200, mbClose = 0x400
};
using TMsgDlgButtons = unsigned;

// What a dialog showed, as the dialog service receives it.
struct DialogRequest
{
    enum class Kind { MessageBox, MessageDialog, ShowMessage, SaveFile, Color };
    enum class Icon { None, Error, Warning, Information, Question };

    Kind kind = Kind::MessageBox;
    QString text;                // message; the title of a save dialog
    QString caption;
    Icon icon = Icon::None;
    QList<TModalResult> buttons; // in display order; empty for file and colour dialogs
    // Save dialog.
    QString filter;              // "description|pattern|description|pattern"
    QString defaultExt;
    QString fileName;            // initial name
    bool overwritePrompt = false;
    // Colour dialog.
    TColor color = clBlack;      // initial colour
};

struct DialogAnswer
{
    TModalResult result = mrCancel; // the button pressed; mrOk or mrCancel for file and colour
    QString fileName;
    TColor color = clBlack;
};

// Shows dialogs and returns what the user answered. Production uses non-native Qt dialogs; tests
// install a ScriptedDialogs.
class DialogService
{
public:
    virtual ~DialogService() = default;
    virtual DialogAnswer ask(const DialogRequest &request) = 0;
};

// The service in use: the installed one, else the Qt dialogs.
DialogService &dialogService();
// Installs a service (not owned; nullptr restores the Qt dialogs); returns the previous one.
DialogService *installDialogService(DialogService *service);

// Every dialog below is modal: modal-begin and modal-end run around it.
int showMessageBox(const QString &text, const QString &caption, unsigned flags);
TModalResult MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// A box with one OK button and no icon, captioned with the application title.
void ShowMessage(const QString &message);

// Save dialog component. Execute returns true with FileName set when the user chose a file.
class TSaveDialog : public TComponent
{
    Q_OBJECT

public:
    enum Option { ofOverwritePrompt = 0x1 };

    explicit TSaveDialog(QObject *owner = nullptr, const QString &name = QString());

    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter) { m_filter = filter; }
    QString DefaultExt() const { return m_defaultExt; }
    void SetDefaultExt(const QString &extension) { m_defaultExt = extension; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    unsigned Options() const { return m_options; }
    void SetOptions(unsigned options) { m_options = options; }

    bool Execute();

private:
    QString m_filter;
    QString m_defaultExt;
    QString m_fileName;
    QString m_title;
    unsigned m_options = 0;
};

// Colour dialog component. Execute returns true with Color set when the user chose a colour.
class TColorDialog : public TComponent
{
    Q_OBJECT

public:
    explicit TColorDialog(QObject *owner = nullptr, const QString &name = QString());

    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; }

    bool Execute();

private:
    TColor m_color = clBlack;
};
