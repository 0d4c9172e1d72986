#pragma once

#include "ServerNotes.h"

#include "platform/vcl/Forms.h"

class QListWidget;
class QPlainTextEdit;
class TBitBtn;

// The notes window of a form: the list "LstNotas" (writer, date and first line of each note),
// the selected note in full in "MemNota", a new note typed in "MemNueva" and added with
// "BtnAgregar", the selected note deleted with "BtnBorrar" after a confirmation, "BtnCerrar".
class TFrmNotas : public TForm
{
    Q_OBJECT

public:
    // notes must outlive the window.
    TFrmNotas(QObject *owner, ServerNotes &notes, const QString &title, const QString &user);

protected:
    virtual void BtnAgregarClick(TObject *sender);
    virtual void BtnBorrarClick(TObject *sender);
    virtual void FormShow(TObject *sender);

private:
    void buildLayout(const QString &title, const QString &user);
    void bindEvents();
    void reload();
    void showSelected();

    ServerNotes &m_notes;
    QVector<NoteEntry> m_entries;
    QListWidget *m_list = nullptr;
    QPlainTextEdit *m_selected = nullptr;
    QPlainTextEdit *m_newNote = nullptr;
    TBitBtn *m_add = nullptr;
    TBitBtn *m_delete = nullptr;
    TBitBtn *m_close = nullptr;
};
