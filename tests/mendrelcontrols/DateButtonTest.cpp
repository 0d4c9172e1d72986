/*
 * Drives a date button through its modal calendar and checks the text the button holds afterwards.
 * Each calendar visit is scripted in advance: an action is queued, the click opens the calendar,
 * and the action runs inside the calendar's own event loop and must end it. The date text follows
 * the global short date format, which the tests change and the fixture restores.
 */
#include "ModalSupport.h"
#include "tests/vcl/VclTestSupport.h"

#include "suite/mendrel/controls/TZnFecha.h"

#include "platform/rtl/FormatSettings.h"

#include <QCalendarWidget>
#include <QTest>

namespace {

class DateButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The format settings are shared by the whole process, so a copy is kept here and put back
        // in TearDown; otherwise a case's date format would leak into later tests.
        m_savedSettings = FormatSettings::global();
        form = TForm::Create<TForm>(nullptr);
        button = new TZnFecha(form, QStringLiteral("ZnFecha1"));
        // Records the text as it stands when the handler runs, which shows whether the date was
        // already updated by then.
        button->OnClick = [this](TObject *) { seenByHandler.append(button->Fecha()); };
        form->show();
    }

    void TearDown() override
    {
        form->Free();
        FormatSettings::global() = m_savedSettings;
    }

    // Clicks the button; the user then does what act does with the calendar.
    void clickAnd(const std::function<void(TForm *calendar)> &act)
    {
        // Must be queued before the click: the click does not return while the calendar is open,
        // so an action queued after it would come too late to close it.
        whileModal([&](TForm *calendar) {
            ASSERT_NE(calendar, nullptr);
            EXPECT_EQ(calendar->objectName(), QStringLiteral("FrmZnCalendario"));
            EXPECT_EQ(calendar->Owner(), form);
            act(calendar);
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void pick(TForm *calendar, QDate date)
    {
        calendar->findChild<QCalendarWidget *>(QStringLiteral("Calendario"))->setSelectedDate(date);
    }

    static void press(TForm *calendar, const char *buttonName)
    {
        QTest::mouseClick(calendar->findControl<QWidget>(QString::fromLatin1(buttonName)), Qt::LeftButton);
    }

    TForm *form = nullptr;
    TZnFecha *button = nullptr;
    QStringList seenByHandler;

private:
    FormatSettings m_savedSettings;
};

} // namespace

TEST_F(DateButton, IsUnknownUntilADateIsPicked)
{
    EXPECT_EQ(button->Fecha(), QStringLiteral("Unknown"));
}

TEST_F(DateButton, HowTheCalendarEndsGivesTheDateText)
{
    struct Case
    {
        const char *name;
        const char *shortDateFormat;
        std::function<void(TForm *)> act;
        const char *expected;
    };
    // Day and month are both single digits, so padded and unpadded formats give different texts:
    // "05/03/2026" against "5/3/2026".
    const QDate date(2026, 3, 5);
    const Case cases[] = {
        {"accepted", "dd/MM/yyyy", [&](TForm *c) { pick(c, date); press(c, "BtnAceptar"); }, "05/03/2026"},
        {"accepted, other format", "yyyy-MM-dd", [&](TForm *c) { pick(c, date); press(c, "BtnAceptar"); }, "2026-03-05"},
        {"day activated", "d/M/yyyy",
         [&](TForm *c) {
             // Selecting a date in code does not emit activated, so the signal is sent separately
             // to act as the user's double click or Enter.
             pick(c, date);
             emit c->findChild<QCalendarWidget *>(QStringLiteral("Calendario"))->activated(date);
         },
         "5/3/2026"},
        {"cancelled", "dd/MM/yyyy", [&](TForm *c) { pick(c, date); press(c, "BtnCancelar"); }, "Unknown"},
        {"closed", "dd/MM/yyyy", [&](TForm *c) { pick(c, date); c->close(); }, "Unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FormatSettings::global().shortDateFormat = QString::fromLatin1(c.shortDateFormat);
        // The cases share one button and one list; clearing it makes the comparison below also
        // prove that the handler ran exactly once for this click.
        seenByHandler.clear();
        clickAnd(c.act);
        EXPECT_EQ(button->Fecha(), QString::fromLatin1(c.expected));
        EXPECT_EQ(seenByHandler, QStringList{QString::fromLatin1(c.expected)}); // handler runs after
    }
}

TEST_F(DateButton, ADismissedCalendarForgetsTheEarlierDate)
{
    FormatSettings::global().shortDateFormat = QStringLiteral("dd/MM/yyyy");
    clickAnd([](TForm *c) { pick(c, QDate(2025, 12, 31)); press(c, "BtnAceptar"); });
    ASSERT_EQ(button->Fecha(), QStringLiteral("31/12/2025"));
    clickAnd([](TForm *c) { press(c, "BtnCancelar"); });
    EXPECT_EQ(button->Fecha(), QStringLiteral("Unknown"));
}
