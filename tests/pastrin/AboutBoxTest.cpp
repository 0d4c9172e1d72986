/*
 * Opens the about form modally, drives it from a zero-delay timer and checks what it shows and
 * returns. ShowModal blocks its caller, so both tests queue their input first and let the modal
 * event loop run it. The button and the Escape key must both end the form with mrOk.
 */
#include "tests/vcl/VclTestSupport.h"

#include "suite/pastrin/TFrmGnAcerc.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QTest>
#include <QTimer>

TEST(AboutBox, ShowsTheSixTextsModallyUntilAceptar)
{
    TForm *owner = TForm::Create<TForm>(nullptr);
    FrmGnAcerc = TForm::Create<TFrmGnAcerc>(owner);
    FrmGnAcerc->PGn_Acercade(QStringLiteral("Reporte DANE"), QStringLiteral("ROzuzuve"), QStringLiteral("15/01/2026"),
                             QStringLiteral("3.2.1"), QStringLiteral("2026-01-15"), QStringLiteral("5.0"));

    QStringList shown;
    int modalLevel = 0;
    bool logo = false;
    // Queued before ShowModal, this runs once the modal loop starts. What it reads goes into
    // locals that are compared after the loop ends, and the click at the end is what lets
    // ShowModal return.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), FrmGnAcerc.data());
        for (const char *name : {"LblTitulo", "LblPrograma", "LblFechaMenu", "LblVersionMenu", "LblFechaServidor",
                                 "LblVersionServidor"})
            shown << FrmGnAcerc->findControl<TLabel>(QString::fromLatin1(name))->Caption();
        logo = !FrmGnAcerc->findControl<TImage>(QStringLiteral("ImgLogo"))->Picture().isNull();
        modalLevel = Application().modalLevel();
        QTest::mouseClick(FrmGnAcerc->BtnAceptar, Qt::LeftButton);
    });
    EXPECT_EQ(FrmGnAcerc->ShowModal(), mrOk);
    EXPECT_EQ(shown, QStringList({"Reporte DANE", "ROzuzuve", "15/01/2026", "3.2.1", "2026-01-15", "5.0"}));
    EXPECT_TRUE(logo);
    EXPECT_EQ(modalLevel, 1);
    EXPECT_TRUE(FrmGnAcerc->Caption().contains(QStringLiteral("Reporte DANE")));

    FrmGnAcerc->Free();
    // The global pointer must read null after Free, though nothing here assigns it.
    EXPECT_TRUE(FrmGnAcerc.isNull());
    owner->Free();
}

TEST(AboutBox, EscapeClosesIt)
{
    auto *about = TForm::Create<TFrmGnAcerc>(nullptr);
    QTimer::singleShot(0, [&] { QTest::keyClick(about, Qt::Key_Escape); });
    EXPECT_EQ(about->ShowModal(), mrOk);
    about->Free();
}
