#include "TestForm.h"
#include "VclTestSupport.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/DataSource.h"
#include "platform/data/InMemoryProvider.h"

#include <QDir>
#include <QPixmap>

// Renders the test form offscreen into the build folder (tests/vcl/test-form.png) to look at.
TEST(Screenshot, TheTestFormRendersOffscreen)
{
    DataPacket rows({{QStringLiteral("COD_EMPL"), ftInteger}, {QStringLiteral("NOM_EMPL"), ftString, 20}});
    rows.appendRow({Variant(int32_t(1001)), Variant("ANA MARIA")});
    rows.appendRow({Variant(int32_t(1002)), Variant("LUIS CARLOS")});
    InMemoryProvider provider;
    provider.setRows(QStringLiteral("DtsContratos"), rows);
    TClientDataSet contracts(nullptr, QStringLiteral("QryNmContr"));
    contracts.SetRemoteServer(&provider);
    contracts.SetProviderName(QStringLiteral("DtsContratos"));

    registerResourceFolder(QStringLiteral(":/tests/vcl"));
    auto *form = TForm::Create<TFrmPrueba>(nullptr);
    form->DtsFrm->SetDataSet(&contracts);
    contracts.Open();
    form->EdtCodigo->SetText(QStringLiteral("12"));
    form->BitBtnAceptar->SetNumGlyphs(2);
    form->BitBtnAceptar->SetGlyph(LoadBitmapResource(QStringLiteral("ZPFIELD")));
    form->RGTipo->SetItemIndex(1);

    const QPixmap shot = form->grab();
    const QString fileName = QDir(QStringLiteral(ZORVAN_BINARY_DIR)).filePath(QStringLiteral("tests/vcl/test-form.png"));
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    ASSERT_TRUE(shot.save(fileName));
    EXPECT_EQ(shot.size(), form->size());
    // The name edit is painted in the info colour, the status panel in the form's colour.
    const QImage image = shot.toImage();
    const QPoint inName = form->EdtNombre->mapTo(form, QPoint(form->EdtNombre->width() - 4, 4));
    EXPECT_EQ(image.pixelColor(inName), QColor(255, 255, 225));
    form->Free();
}
