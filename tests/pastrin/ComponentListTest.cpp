/*
 * Checks a list of component references that does not own what it refers to. An entry can be added
 * empty, filled later, and reads null again once the component is gone, while the entry itself
 * stays counted. Indexes outside the list raise EListError on reading and on writing.
 */
#include "tests/vcl/VclTestSupport.h"

#include "suite/mendrel/controls/TZLngDefi.h"
#include "suite/pastrin/TZListComponents.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"

TEST(ComponentList, AnEntryFilledLaterNamesTheComponentUntilItIsFreed)
{
    TForm *form = TForm::Create<TForm>(nullptr);
    gRntmComps = std::make_unique<TZListComponents>();
    const int entry = gRntmComps->Add();
    EXPECT_EQ(gRntmComps->Items(entry), nullptr);
    auto *language = new TZLngDefi(form);
    gRntmComps->SetItems(entry, language);
    language->SetName(QStringLiteral("ZLngDefiZorvan"));
    EXPECT_EQ(gRntmComps->Items(entry), language);
    EXPECT_EQ(form->FindComponent(QStringLiteral("ZLngDefiZorvan")), language);

    form->Free(); // the form owns the component; the list does not
    EXPECT_EQ(gRntmComps->Count(), 1);
    EXPECT_EQ(gRntmComps->Items(entry), nullptr);
    gRntmComps.reset();
}

TEST(ComponentList, AnIndexOutsideTheListIsAListError)
{
    TZListComponents list;
    list.Add();
    // With one entry only index 0 is valid, so -1 and 1 are the nearest invalid values on either
    // side.
    for (int index : {-1, 1}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(list.Items(index), EListError);
        EXPECT_THROW(list.SetItems(index, nullptr), EListError);
    }
}
