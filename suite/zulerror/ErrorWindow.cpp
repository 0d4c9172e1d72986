#include "ErrorWindow.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

TFrmZulError::TFrmZulError(QObject *owner, const QString &title, const QString &kind, const QString &message)
    : TForm(owner)
{
    setObjectName(QStringLiteral("FrmZulError"));
    SetCaption(title);
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    buildLayout(kind, message);
}

QString TFrmZulError::kindMeaning(const QString &kind)
{
    if (kind == QLatin1String("R"))
        return QStringLiteral("Recursos del sistema agotados");
    if (kind == QLatin1String("D"))
        return QStringLiteral("Error de base de datos");
    if (kind == QLatin1String("C"))
        return QStringLiteral("Error de conversión");
    if (kind == QLatin1String("X"))
        return QStringLiteral("Error del programa");
    if (kind == QLatin1String("G"))
        return QStringLiteral("Error general");
    return QStringLiteral("Error");
}

void TFrmZulError::placeOver(const QWidget *window)
{
    adjustSize();
    move(window->frameGeometry().center() - rect().center());
}

void TFrmZulError::buildLayout(const QString &kind, const QString &message)
{
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    auto *tipo = new TLabel(this, QStringLiteral("LblTipo"));
    tipo->SetCaption(QStringLiteral("%1 (%2)").arg(kindMeaning(kind), kind));
    QFont bold = tipo->font();
    bold.setBold(true);
    tipo->setFont(bold);
    auto *mensaje = new TLabel(this, QStringLiteral("LblMensaje"));
    mensaje->SetCaption(message);
    mensaje->setWordWrap(true);
    mensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mensaje->setTextFormat(Qt::PlainText);
    auto *aceptar = new TBitBtn(this, QStringLiteral("BtnAceptar"));
    aceptar->SetCaption(QStringLiteral("&Aceptar"));
    aceptar->SetModalResult(mrOk);
    aceptar->SetDefault(true);
    aceptar->SetCancel(true);

    auto *texts = new QVBoxLayout;
    texts->addWidget(tipo);
    texts->addWidget(mensaje);
    auto *body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(aceptar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}
