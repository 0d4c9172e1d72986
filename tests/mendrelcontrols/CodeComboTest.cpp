/*
 * Checks a combo box whose one item index reaches both the visible text and a code kept in a
 * parallel list, and that a code missing at that index raises EListError.
 */
#include "tests/vcl/VclTestSupport.h"

#include "suite/mendrel/controls/TZnCmbCodigo.h"

#include "platform/rtl/Exceptions.h"

TEST(CodeCombo, OneIndexAddressesTheItemAndItsCode)
{
    TZnCmbCodigo combo(nullptr, QStringLiteral("cmbEmpresa"));
    combo.SetStyle(csDropDownList);
    combo.Agregar(QStringLiteral("Empresa Uno"), QStringLiteral("1"));
    combo.Agregar(QStringLiteral("Empresa Dos"), QStringLiteral("2"));
    combo.Agregar(QStringLiteral("Empresa Tres"), QStringLiteral("30"));

    QString picked;
    combo.OnChange = [&](TObject *) { picked = combo.Codigo(); };
    // Moving the index does not stand for a user's choice, so activated is emitted by hand; the
    // handler then reads the code at index 2, "30".
    combo.setCurrentIndex(2);
    emit combo.activated(2); // the user's pick
    EXPECT_EQ(picked, QStringLiteral("30"));
    EXPECT_EQ(combo.Text(), QStringLiteral("Empresa Tres"));

    combo.SetItemIndex(combo.Codigos().IndexOf(QStringLiteral("2")));
    EXPECT_EQ(combo.Text(), QStringLiteral("Empresa Dos"));
    EXPECT_EQ(combo.Codigo(), QStringLiteral("2"));

    combo.Limpiar();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.Codigos().Count(), 0);
}

TEST(CodeCombo, ACodeThatIsNotThereIsAListIndexError)
{
    TZnCmbCodigo combo(nullptr);
    EXPECT_THROW(combo.Codigo(), EListError); // nothing selected

    // addItem bypasses Agregar, leaving one item and no codes, so index 0 is valid for the text
    // only.
    combo.addItem(QStringLiteral("sin código")); // items longer than the codes
    combo.SetItemIndex(0);
    EXPECT_THROW(combo.Codigo(), EListError);
}
