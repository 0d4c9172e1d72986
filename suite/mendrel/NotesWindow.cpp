/*
 * Shows the notes kept by a ServerNotes object and lets the user add and delete them. Every change
 * goes to that object first, and reload() then fetches the whole list again, so the window doesn't
 * patch its own copy. The rows of the list widget and m_entries are filled together in the same
 * order, and a row number serves as index into both. The layout must be built before the events
 * are bound, since binding uses the buttons and the list.
 */
#include "NotesWindow.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

TBitBtn *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new TBitBtn(parent, name);
    button->SetCaption(caption);
    return button;
}

// A note "Call back\nby noon" is listed as "Call back". The three values go in with one arg call,
// so a "%1" typed in a note is not taken for a placeholder.
QString summaryOf(const NoteEntry &note)
{
    const QString firstLine = note.text.section(u'\n', 0, 0).trimmed();
    return QStringLiteral("%1  %2  %3").arg(note.writtenAt, note.user, firstLine);
}

} // namespace

TFrmNotas::TFrmNotas(QObject *owner, ServerNotes &notes, const QString &title, const QString &user)
    : TForm(owner), m_notes(notes)
{
    setObjectName(QStringLiteral("FrmNotas"));
    buildLayout(title, user);
    bindEvents();
}

void TFrmNotas::buildLayout(const QString &title, const QString &user)
{
    SetCaption(QStringLiteral("Notas ") + title);
    SetBorderStyle(bsDialog);
    auto *layout = new QVBoxLayout(this);
    auto *listLabel = new TLabel(this, QStringLiteral("LblNotas"));
    listLabel->SetCaption(QStringLiteral("Notas de la forma"));
    m_list = new QListWidget(this);
    nameControl(m_list, QStringLiteral("LstNotas"));
    m_selected = new QPlainTextEdit(this);
    nameControl(m_selected, QStringLiteral("MemNota"));
    m_selected->setReadOnly(true);
    auto *newLabel = new TLabel(this, QStringLiteral("LblNueva"));
    newLabel->SetCaption(QStringLiteral("Nueva nota de ") + user);
    m_newNote = new QPlainTextEdit(this);
    nameControl(m_newNote, QStringLiteral("MemNueva"));

    auto *bar = new QWidget(this);
    m_add = makeButton(bar, QStringLiteral("BtnAgregar"), QStringLiteral("&Agregar"));
    m_delete = makeButton(bar, QStringLiteral("BtnBorrar"), QStringLiteral("&Borrar"));
    m_close = makeButton(bar, QStringLiteral("BtnCerrar"), QStringLiteral("&Cerrar"));
    m_close->SetCancel(true);
    // The modal result closes the window, which is why bindEvents gives this button no click
    // handler.
    m_close->SetModalResult(mrCancel);
    auto *buttons = new QHBoxLayout(bar);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_selected, 1);
    layout->addWidget(newLabel);
    layout->addWidget(m_newNote);
    layout->addWidget(bar);
    resize(520, 480);
}

void TFrmNotas::bindEvents()
{
    OnShow = bind(this, &TFrmNotas::FormShow);
    m_add->OnClick = bind(this, &TFrmNotas::BtnAgregarClick);
    m_delete->OnClick = bind(this, &TFrmNotas::BtnBorrarClick);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
}

void TFrmNotas::FormShow(TObject *)
{
    reload();
}

void TFrmNotas::BtnAgregarClick(TObject *)
{
    // A note of nothing but blanks is ignored, and the typed text stays.
    const QString text = m_newNote->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    m_notes.add(text);
    m_newNote->clear();
    reload();
    // reload() selects the first row; this moves to the last, where the new note is if list()
    // returns it at the end.
    m_list->setCurrentRow(m_list->count() - 1);
}

void TFrmNotas::BtnBorrarClick(TObject *)
{
    const int row = m_list->currentRow();
    // The row is -1 when nothing is selected.
    if (row < 0 || row >= m_entries.size())
        return;
    if (MessageDlg(QStringLiteral("¿Desea borrar la nota seleccionada?"), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    m_notes.remove(m_entries[row].number);
    reload();
}

void TFrmNotas::reload()
{
    // Replaced before the widget is cleared, because changing the list can call showSelected(),
    // which reads both.
    m_entries = m_notes.list();
    m_list->clear();
    for (const NoteEntry &note : m_entries)
        m_list->addItem(summaryOf(note));
    m_delete->setEnabled(!m_entries.isEmpty());
    if (!m_entries.isEmpty())
        m_list->setCurrentRow(0);
    // Called directly as well, since an emptied list may not signal a row change and the old text
    // would stay on view.
    showSelected();
}

void TFrmNotas::showSelected()
{
    const int row = m_list->currentRow();
    m_selected->setPlainText(row >= 0 && row < m_entries.size() ? m_entries[row].text : QString());
}
