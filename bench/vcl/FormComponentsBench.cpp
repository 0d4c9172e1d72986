// How long the component walks take on a form the size of the report forms and larger: the
// start-up loops over every component several times and tests look controls up by name.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"


#include <benchmark/benchmark.h>

namespace {

// A form with `count` edits spread over ten panels.
TForm *formWithControls(int count)
{
    auto *form = TForm::Create<TForm>(nullptr);
    QList<TPanel *> panels;
    for (int i = 0; i < 10; ++i)
        panels << new TPanel(form, QStringLiteral("Panel%1").arg(i));
    for (int i = 0; i < count; ++i)
        new TEdit(panels[i % 10], QStringLiteral("Edt%1").arg(i));
    return form;
}

void BM_Components(benchmark::State &state)
{
    TForm *form = formWithControls(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(form->Components());
    form->Free();
}
BENCHMARK(BM_Components)->Arg(150)->Arg(1000);

void BM_FindComponentLast(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    TForm *form = formWithControls(count);
    const QString last = QStringLiteral("Edt%1").arg(count - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(form->FindComponent(last));
    form->Free();
}
BENCHMARK(BM_FindComponentLast)->Arg(150)->Arg(1000);

void BM_FindNextControl(benchmark::State &state)
{
    TForm *form = formWithControls(static_cast<int>(state.range(0)));
    QWidget *first = form->findControl<QWidget>(QStringLiteral("Edt0"));
    for (auto _ : state)
        benchmark::DoNotOptimize(form->FindNextControl(first, true));
    form->Free();
}
BENCHMARK(BM_FindNextControl)->Arg(150)->Arg(1000);

} // namespace
