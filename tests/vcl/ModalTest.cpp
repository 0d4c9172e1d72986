#include "TestForm.h"
#include "VclTestSupport.h"

#include "platform/vcl/AppEvnts.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QTest>
#include <QTimer>

namespace {

// Runs what a user would do once the modal form is up.
void whileModal(std::function<void()> action)
{
    QTimer::singleShot(0, std::move(action));
}

} // namespace

TEST(Modal, ModalBeginAndEndSurroundShowModal)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr, false);
    auto *observer = new TApplicationEvents(nullptr, QStringLiteral("ApplicationEvents"));
    QStringList events;
    observer->OnModalBegin = [&](TObject *) { events << QStringLiteral("begin"); };
    observer->OnModalEnd = [&](TObject *) { events << QStringLiteral("end"); };
    form->OnShow = [&](TObject *) { events << QStringLiteral("show"); };
    whileModal([&] {
        events << QStringLiteral("modal level %1").arg(Application().modalLevel());
        QTest::mouseClick(form->BitBtnCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(events, QStringList({"begin", "show", "modal level 1", "end"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Application().modalLevel(), 0);

    delete observer; // a freed component hears no more
    events.clear();
    ScriptedDialogs dialogs;
    ShowMessage(QStringLiteral("hola"));
    EXPECT_EQ(events, QStringList());
    form->Free();
}

TEST(Modal, HowTheModalFormEndsGivesItsResult)
{
    struct Case
    {
        const char *name;
        std::function<void(TFrmPrueba *)> act;
        TModalResult expected;
    };
    const Case cases[] = {
        {"OK button", [](TFrmPrueba *f) { QTest::mouseClick(f->BitBtnAceptar, Qt::LeftButton); }, mrOk},
        {"Cancel button", [](TFrmPrueba *f) { QTest::mouseClick(f->BitBtnCancelar, Qt::LeftButton); }, mrCancel},
        {"Close from code", [](TFrmPrueba *f) { f->Close(); }, mrCancel},
        {"window close box", [](TFrmPrueba *f) { f->close(); }, mrCancel},
        {"Escape clicks the cancel button", [](TFrmPrueba *f) { QTest::keyClick(f->EdtCodigo, Qt::Key_Escape); }, mrCancel},
        {"Enter clicks the default button", [](TFrmPrueba *f) { QTest::keyClick(f->EdtCodigo, Qt::Key_Return); }, mrOk},
        {"result set by code", [](TFrmPrueba *f) { f->SetModalResult(mrRetry); }, mrRetry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *form = TForm::Create<TFrmPrueba>(nullptr, false);
        whileModal([&] { c.act(form); });
        EXPECT_EQ(form->ShowModal(), c.expected);
        EXPECT_EQ(form->log.count(QStringLiteral("close")), 1);
        form->Free();
    }
}

// The accept handler looks at the form's result, may refuse to close, and may ask the user.
class TFrmValida : public TFrmPrueba
{
public:
    using TFrmPrueba::TFrmPrueba;
    QList<TModalResult> resultsSeen;
    bool refuse = false;
    bool askFirst = false;
    void BitBtnAceptarClick(TObject *sender) override
    {
        resultsSeen << ModalResult();
        if (askFirst)
            MessageDlg(QStringLiteral("¿Continuar?"), mtConfirmation, mbYes | mbNo);
        if (refuse)
            SetModalResult(mrNone);
        TFrmPrueba::BitBtnAceptarClick(sender);
    }
};

TEST(Modal, AButtonsModalResultIsSetBeforeItsHandlerWhichMayKeepTheFormOpen)
{
    auto *form = TForm::Create<TFrmValida>(nullptr, false);
    form->refuse = true;
    whileModal([&] {
        QTest::mouseClick(form->BitBtnAceptar, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        form->refuse = false;
        QTimer::singleShot(0, [&] { QTest::mouseClick(form->BitBtnAceptar, Qt::LeftButton); });
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->resultsSeen, QList<TModalResult>({mrOk, mrOk}));
    form->Free();
}

TEST(Modal, ADialogInsideAHandlerDoesNotEndTheFormEarly)
{
    auto *form = TForm::Create<TFrmValida>(nullptr, false);
    form->askFirst = true;
    ScriptedDialogs dialogs;
    bool visibleWhileAsking = false;
    dialogs.answerWith([&](const DialogRequest &) {
        visibleWhileAsking = form->isVisible();
        DialogAnswer answer;
        answer.result = mrYes;
        return answer;
    });
    whileModal([&] { QTest::mouseClick(form->BitBtnAceptar, Qt::LeftButton); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(visibleWhileAsking);
    EXPECT_EQ(dialogs.texts(), QStringList({"¿Continuar?"}));
    form->Free();
}

TEST(Modal, AnOnCloseWithCaNoneKeepsTheModalFormRunning)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr, false);
    form->closeAction = caNone;
    whileModal([&] {
        form->Close();
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(form->isVisible());
            form->closeAction = caHide;
            QTest::mouseClick(form->BitBtnAceptar, Qt::LeftButton);
        });
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->log.count(QStringLiteral("close")), 2);
    form->Free();
}

TEST(Modal, ShowingAVisibleFormModallyIsRefused)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr, true);
    EXPECT_THROW(form->ShowModal(), Exception);
    EXPECT_EQ(Application().modalLevel(), 0);
    form->Free();
}

TEST(Modal, AModalFormHiddenFromCodeEndsWithCancel)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr, false);
    whileModal([&] { form->hide(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    form->Free();
}

// An accept handler that stops with an error after the button has set the result.
class TFrmAceptaConError : public TFrmPrueba
{
public:
    using TFrmPrueba::TFrmPrueba;
    void BitBtnAceptarClick(TObject *) override { throw Exception(QStringLiteral("[Error en VARIABLES][Linea (1) vacia ]")); }
};

TEST(Modal, AHandlerThatStopsEarlyStillLeavesTheButtonsResult)
{
    auto *form = TForm::Create<TFrmAceptaConError>(nullptr, false);
    ScriptedDialogs dialogs;
    whileModal([&] { QTest::mouseClick(form->BitBtnAceptar, Qt::LeftButton); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(dialogs.texts(), QStringList({"[Error en VARIABLES][Linea (1) vacia ]"}));
    form->Free();
}
