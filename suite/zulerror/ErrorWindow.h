#pragma once

#include "platform/vcl/Forms.h"

class TBitBtn;
class TLabel;

// The error window: caption the title, "LblTipo" the kind letter and its meaning, "LblMensaje"
// the message, and "BtnAceptar", which dismisses it.
class TFrmZulError : public TForm
{
    Q_OBJECT

public:
    // kind is the one-letter kind; message is empty without an exception object.
    TFrmZulError(QObject *owner, const QString &title, const QString &kind, const QString &message);

    // Centres the window over another one.
    void placeOver(const QWidget *window);

    // What a kind letter stands for; plain "Error" for a letter it does not know.
    static QString kindMeaning(const QString &kind);

private:
    void buildLayout(const QString &kind, const QString &message);
};
