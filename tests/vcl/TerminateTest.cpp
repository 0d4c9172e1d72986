#include "TestForm.h"
#include "VclTestSupport.h"

#include "platform/vcl/Application.h"

#include <QTimer>

// Terminate is final for the process, so this test has a program of its own.
TEST(Terminate, EndsTheModalLoopWithCancelAndAsksTheHost)
{
    auto *form = TForm::Create<TFrmPrueba>(nullptr, false);
    bool requested = false;
    QObject::connect(&Application(), &TApplication::terminateRequested, form, [&] { requested = true; });
    QTimer::singleShot(0, [] { Application().Terminate(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(requested);
    EXPECT_TRUE(Application().Terminated());
    form->Free();
}
