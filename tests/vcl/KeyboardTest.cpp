#include "TestForm.h"
#include "VclTestSupport.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QTest>

namespace {

// Tab handling as the report forms do it: the form takes Tab itself and moves over the tab stops.
class TFrmTeclas : public TFrmPrueba
{
public:
    using TFrmPrueba::TFrmPrueba;
    QString keysSeen;
    void FormKeyPress(TObject *, QChar &key) override
    {
        keysSeen += key;
        if (qobject_cast<TDBGrid *>(ActiveControl()))
            return;
        if (key == QChar(9)) {
            SelectNext(ActiveControl(), !isShiftDown());
            key = QChar(0);
        } else if (key == QLatin1Char('a')) {
            key = QLatin1Char('A');
        }
    }
};

class Keyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = TForm::Create<TFrmTeclas>(nullptr);
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->EdtCodigo->setFocus();
        ASSERT_EQ(form->ActiveControl(), form->EdtCodigo);
    }
    void TearDown() override { form->Free(); }

    // Presses Tab (or Shift+Tab) from the focused control; returns the new active control's name.
    QString tab(bool backwards = false)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *active = form->ActiveControl();
        return active ? active->objectName() : QString();
    }

    TFrmTeclas *form = nullptr;
};

} // namespace

TEST_F(Keyboard, TabAndShiftTabFollowTheTabStopsThroughContainersAndWrapAround)
{
    QStringList forward;
    for (int i = 0; i < 8; ++i)
        forward << tab();
    // The read-only name edit stays a stop; the hidden page's controls and the label are not.
    EXPECT_EQ(forward, QStringList({"EdtNombre", "cmbEmpresa", "RGTipo", "DBGFrm", "BitBtnAceptar",
                                    "BitBtnCancelar", "PgcParametros", "EdtCodigo"}));
    QStringList backward;
    for (int i = 0; i < 2; ++i)
        backward << tab(true);
    EXPECT_EQ(backward, QStringList({"PgcParametros", "BitBtnCancelar"}));
    EXPECT_EQ(form->keysSeen, QString(10, QChar(9)));
}

TEST_F(Keyboard, TabOrderAndTabStopReorderTheWalk)
{
    setTabOrder(form->EdtCodigo, 10); // last on its page
    setTabStop(form->cmbEmpresa, false);
    form->EdtNombre->setEnabled(false);
    EXPECT_EQ(tab(), QStringLiteral("DBGFrm"));
    EXPECT_EQ(tab(true), QStringLiteral("EdtCodigo"));
    EXPECT_EQ(tab(true), QStringLiteral("RGTipo"));
}

TEST_F(Keyboard, KeyPreviewSeesKeysFirstAndMayChangeThem)
{
    QString editKeys;
    form->EdtCodigo->OnKeyPress = [&](TObject *, QChar &key) { editKeys += key; };
    QTest::keyClicks(form->EdtCodigo, QStringLiteral("1a"));
    EXPECT_EQ(form->keysSeen, QStringLiteral("1a"));
    EXPECT_EQ(editKeys, QStringLiteral("1A"));
    EXPECT_EQ(form->EdtCodigo->Text(), QStringLiteral("1A"));
    EXPECT_EQ(form->EdtNombre->Text(), QStringLiteral("Nombre 1A"));
}

TEST_F(Keyboard, AnEditsKeyPressCanSwallowAKey)
{
    form->SetKeyPreview(false);
    form->EdtCodigo->OnKeyPress = [](TObject *, QChar &key) {
        if (!key.isDigit())
            key = QChar(0);
    };
    QTest::keyClicks(form->EdtCodigo, QStringLiteral("1x2"));
    EXPECT_EQ(form->EdtCodigo->Text(), QStringLiteral("12"));
    EXPECT_TRUE(form->keysSeen.isEmpty());
}
