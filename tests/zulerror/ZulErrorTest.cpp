/*
 * Loads ZulError.dll at run time, calls its PGnMostrarError and checks the modal window it opens.
 * That call blocks until the window closes, so display queues a timer first, and the timer's
 * callback reads the window and presses its button from inside the modal loop. What it reads is
 * copied into Shown, because the tests compare the values only after the window has been
 * dismissed.
 */
#include "tests/vcl/VclTestSupport.h"

#include "suite/zulerror/ZulError.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Libraries.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// What the error window showed.
struct Shown
{
    QString caption;
    QString kind;
    QString message;
    // Compared by address only, and null when the window handle passed to the library matches no
    // form.
    QObject *owner = nullptr;
    QPoint centre;
    int modalLevel = 0;
};

class ErrorDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        library = LoadLibrary(QStringLiteral("ZulError.dll"), &error);
        ASSERT_NE(library, 0u) << error.toStdString();
        show = reinterpret_cast<PGnMostrarErrorProc>(GetProcAddress(library, "PGnMostrarError", &error));
        ASSERT_NE(show, nullptr) << error.toStdString();
        form = TForm::Create<TForm>(nullptr);
        form->setGeometry(100, 100, 690, 450);
        form->show();
    }

    void TearDown() override
    {
        form->Free();
        FreeLibrary(library);
    }

    // Calls the library as the module does; the user reads the window and presses Aceptar.
    Shown display(const char16_t *kind, const Exception *exception, quintptr window)
    {
        Shown shown;
        bool dismissed = false;
        // Must be queued before show is called: the zero timeout fires only once an event loop
        // runs, which here is the modal loop of the error window.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<TForm *>(QApplication::activeModalWidget());
            // A fatal assertion returns from the lambda alone, so dismissed stays false and the
            // check after show fails as well.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), QStringLiteral("FrmZulError"));
            shown.caption = box->Caption();
            shown.kind = box->findControl<TLabel>(QStringLiteral("LblTipo"))->Caption();
            shown.message = box->findControl<TLabel>(QStringLiteral("LblMensaje"))->Caption();
            shown.owner = box->Owner();
            shown.centre = box->frameGeometry().center();
            shown.modalLevel = Application().modalLevel();
            QTest::mouseClick(box->findControl<TBitBtn>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
            dismissed = true;
        });
        show(window, u"Reporte DANE", kind, 0, exception);
        EXPECT_TRUE(dismissed) << "returned before the user dismissed the window";
        return shown;
    }

    HMODULE library = 0;
    PGnMostrarErrorProc show = nullptr;
    TForm *form = nullptr;
};

} // namespace

TEST_F(ErrorDisplay, ShowsTitleKindAndMessageOverTheModulesWindow)
{
    struct Case
    {
        const char16_t *kind;
        // Built from the derived type, so the exception keeps its real class while display
        // receives only a raw pointer, valid for the whole call.
        std::shared_ptr<Exception> exception;
        const char *kindText;
        const char *message;
    };
    // Five letters have a wording of their own, while Q falls back to the bare "Error (Q)". G
    // passes no exception and expects an empty message. The X text has a line break and a tag,
    // which must arrive unchanged.
    const Case cases[] = {
        {u"R", std::make_shared<EOutOfResources>("Sin recursos"), "Recursos del sistema agotados (R)", "Sin recursos"},
        {u"D", std::make_shared<EDatabaseError>("DtsPNmContr: tabla NM_CONTR inexistente"),
         "Error de base de datos (D)", "DtsPNmContr: tabla NM_CONTR inexistente"},
        {u"C", std::make_shared<EConvertError>("'1x' is not a valid integer value"), "Error de conversión (C)",
         "'1x' is not a valid integer value"},
        {u"X", std::make_shared<Exception>("La Fecha Inicial debe ser menor\r\na la Fecha Final <b>"),
         "Error del programa (X)", "La Fecha Inicial debe ser menor\r\na la Fecha Final <b>"},
        {u"G", nullptr, "Error general (G)", ""},
        {u"Q", std::make_shared<Exception>("otra"), "Error (Q)", "otra"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.kind).toStdString());
        const Shown shown = display(c.kind, c.exception.get(), form->Handle());
        EXPECT_EQ(shown.caption, QStringLiteral("Reporte DANE"));
        EXPECT_EQ(shown.kind, QString::fromUtf8(c.kindText));
        EXPECT_EQ(shown.message, QString::fromUtf8(c.message));
        EXPECT_EQ(shown.owner, form);
        // Horizontal and vertical offsets are added: 3 and 4 pixels give 7 and pass, 5 and 4 give
        // 9 and fail.
        EXPECT_LE((shown.centre - form->frameGeometry().center()).manhattanLength(), 8) << "centred over the form";
        EXPECT_EQ(shown.modalLevel, 1) << "modal notifications of the shared application object";
    }
    // Read after the last window has closed, so each level entered in the loop must have been left
    // again.
    EXPECT_EQ(Application().modalLevel(), 0);
}

TEST_F(ErrorDisplay, AnUnknownWindowStillShowsTheError)
{
    const EConvertError error(QStringLiteral("fecha inválida"));
    const Shown shown = display(u"C", &error, 0);
    EXPECT_EQ(shown.message, QStringLiteral("fecha inválida"));
    EXPECT_EQ(shown.owner, nullptr);
}
