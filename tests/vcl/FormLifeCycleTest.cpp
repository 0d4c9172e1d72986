#include "TestForm.h"
#include "VclTestSupport.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QPointer>
#include <QTest>

namespace {

// Records the log entries a form made before its creation call returned.
struct CreatedForm
{
    TFrmPrueba *form;
    QStringList logAtReturn;
};

CreatedForm createForm(bool visible)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr, visible);
    return {form, form->log};
}

} // namespace

TEST(FormLifeCycle, CreateRunsOnCreateThenShowsAVisibleFormBeforeReturning)
{
    const CreatedForm created = createForm(true);
    EXPECT_EQ(created.logAtReturn, QStringList({"create", "show"}));
    EXPECT_TRUE(created.form->isVisible());

    created.form->Close();
    EXPECT_FALSE(created.form->isVisible());
    QStringList log = created.form->log;
    EXPECT_EQ(log, QStringList({"create", "show", "close"}));

    QStringList *sink = &log;
    created.form->OnDestroy = [sink](TObject *) { *sink << QStringLiteral("destroy"); };
    created.form->Free();
    EXPECT_EQ(log, QStringList({"create", "show", "close", "destroy"}));
}

TEST(FormLifeCycle, AFormHiddenByItsDefinitionShowsOnlyWhenAsked)
{
    const CreatedForm created = createForm(false);
    EXPECT_EQ(created.logAtReturn, QStringList({"create"}));
    EXPECT_FALSE(created.form->isVisible());
    created.form->show();
    created.form->show(); // already visible: no second OnShow
    created.form->hide();
    created.form->show();
    EXPECT_EQ(created.form->log, QStringList({"create", "show", "show"}));
    created.form->Free();
}

TEST(FormLifeCycle, CloseActionDecidesWhatHappensToTheForm)
{
    struct Case
    {
        const char *name;
        TCloseAction action;
        bool visibleAfter;
        bool existsAfterEvents;
    };
    const Case cases[] = {
        {"caNone keeps it open", caNone, true, true},
        {"caHide hides it", caHide, false, true},
        {"caFree frees it", caFree, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<TFrmPrueba> form = TForm::Create<TFrmPrueba>(nullptr);
        bool destroyed = false;
        form->OnDestroy = [&destroyed](TObject *) { destroyed = true; };
        form->closeAction = c.action;
        form->Close();
        EXPECT_EQ(form->isVisible(), c.visibleAfter);
        QCoreApplication::processEvents();
        EXPECT_EQ(!form.isNull(), c.existsAfterEvents);
        EXPECT_EQ(destroyed, !c.existsAfterEvents);
        if (form)
            form->Free();
    }
}

TEST(FormLifeCycle, FreeingAnOwnerFreesTheFormsItOwnsWithTheirOnDestroy)
{
    auto *owner = TForm::Create<TFrmPrueba>(nullptr, false);
    auto *owned = TForm::Create<TFrmPrueba>(owner, false);
    QStringList log;
    owner->OnDestroy = [&log](TObject *) { log << QStringLiteral("owner"); };
    owned->OnDestroy = [&log](TObject *) { log << QStringLiteral("owned"); };
    owned->setObjectName(QStringLiteral("FrmGnAcerc"));
    EXPECT_TRUE(owned->isWindow());
    EXPECT_EQ(owned->Owner(), owner);
    EXPECT_EQ(owner->Components().last(), owned);
    EXPECT_EQ(owner->FindComponent(QStringLiteral("frmgnacerc")), owned);
    // Disabling the owner, as a modal window does, leaves the owned form usable.
    owner->setEnabled(false);
    EXPECT_TRUE(owned->isEnabled());
    owner->Free();
    EXPECT_EQ(log, QStringList({"owner", "owned"}));
}

TEST(FormLifeCycle, ComponentsAreTheNamedObjectsInCreationOrderAcrossContainers)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr, false);
    QStringList names;
    for (QObject *component : form->Components())
        names << component->objectName();
    // Controls on the pages come before the grid, though they sit in other containers.
    const QStringList expected = {"MnPrincipal", "Archivo1", "Imprimir1", "PnlStatus", "PgcParametros",
                                  "TSGeneral", "TSTitulos", "Label1", "EdtCodigo", "EdtNombre",
                                  "cmbEmpresa", "RGTipo", "RBNoCiudad", "RBFijoCiudad", "EdtCiudad",
                                  "DtsFrm", "DBGFrm", "BitBtnAceptar", "BitBtnCancelar", "ApplicationEvents"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(form->FindComponent(QStringLiteral("edtcodigo")), form->EdtCodigo);
    EXPECT_EQ(form->FindComponent(QStringLiteral("NoSuchControl")), nullptr);
    EXPECT_NE(form->findControl<TEdit>(QStringLiteral("EdtNombre")), nullptr);
    EXPECT_EQ(form->findControl<TBitBtn>(QStringLiteral("EdtNombre")), nullptr);

    auto *late = new TEdit(form->TSTitulos, QStringLiteral("EdtAgregado"));
    EXPECT_EQ(form->Components().last(), late);
    form->Free();
}

// A click handler that fails the first time it runs.
class TFrmFalla : public TFrmPrueba
{
public:
    using TFrmPrueba::TFrmPrueba;
    int clicks = 0;
    void BitBtnAceptarClick(TObject *sender) override
    {
        ++clicks;
        if (clicks == 1)
            throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
        TFrmPrueba::BitBtnAceptarClick(sender);
    }
};

class Dispatch : public ::testing::Test
{
protected:
    void TearDown() override { Application().OnException = nullptr; }
};

TEST_F(Dispatch, AHandlerExceptionReachesTheBoundHandlerAndTheNextEventStillRuns)
{
    auto *form = TForm::Create<TFrmFalla>(nullptr);
    QStringList seen;
    Application().OnException = [&](TObject *sender, Exception &error) {
        seen << sender->objectName() + QLatin1Char(':') + error.className() + QLatin1Char(':') + error.message();
    };
    QTest::mouseClick(form->BitBtnAceptar, Qt::LeftButton);
    QTest::mouseClick(form->BitBtnAceptar, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList({"BitBtnAceptar:EConvertError:'x' is not a valid integer value"}));
    EXPECT_EQ(form->clicks, 2);
    EXPECT_TRUE(form->log.contains(QStringLiteral("aceptar")));
    form->Free();
}

TEST_F(Dispatch, WithoutAHandlerAnErrorBoxShowsTheMessageAndAnAbortIsSilent)
{
    ScriptedDialogs dialogs;
    Application().SetTitle(QStringLiteral("Reporte DANE"));
    auto *edit = new TEdit(nullptr, QStringLiteral("EdtCodigo"));
    edit->OnChange = [](TObject *) { throw Exception(QStringLiteral("Fecha invalida")); };
    edit->SetText(QStringLiteral("1"));
    edit->OnChange = [](TObject *) { Abort(); };
    edit->SetText(QStringLiteral("2"));
    ASSERT_EQ(dialogs.requests().size(), 1);
    const DialogRequest &shown = dialogs.requests().first();
    EXPECT_EQ(shown.text, QStringLiteral("Fecha invalida"));
    EXPECT_EQ(shown.caption, QStringLiteral("Reporte DANE"));
    EXPECT_EQ(shown.icon, DialogRequest::Icon::Error);
    EXPECT_EQ(shown.buttons, QList<TModalResult>({mrOk}));
    delete edit;
}

TEST_F(Dispatch, AFailingExceptionHandlerIsShownPlainlyAndNothingEscapes)
{
    ScriptedDialogs dialogs;
    Application().OnException = [](TObject *, Exception &) {
        throw Exception(QStringLiteral("No se ha sido posible cargar la librería de Errores: ZulError.dll."));
    };
    auto *edit = new TEdit(nullptr, QStringLiteral("EdtCodigo"));
    edit->OnChange = [](TObject *) { throw Exception(QStringLiteral("original")); };
    edit->SetText(QStringLiteral("1"));
    EXPECT_EQ(dialogs.texts(), QStringList({"No se ha sido posible cargar la librería de Errores: ZulError.dll."}));
    delete edit;
}
