/*
 * Tests dialogs in two ways: answered from a script and as real Qt windows. While a
 * ScriptedDialogs object lives, calls such as MessageBox, MessageDlg and Execute take their answer
 * from its queue and leave a record of what would have been shown. Without one, the call blocks in
 * a modal loop, so the test has to queue its answer on a timer beforehand.
 */
#include "VclTestSupport.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

TEST(ScriptedDialogs, AnswersInOrderAndRecordsWhatEachDialogShowed)
{
    Application().SetTitle(QStringLiteral("Reporte DANE"));
    ScriptedDialogs dialogs;
    // Answers are used up in the order given: No for the message box, Yes for the confirmation,
    // then the file and the colour.
    dialogs.answer(mrNo).answer(mrYes).answerFile(QStringLiteral("/tmp/reporte")).answerColor(clBlue);

    EXPECT_EQ(Application().MessageBox(QStringLiteral("Desea Guardar"), QString(), MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageDlg(QStringLiteral("¿Continuar?"), mtConfirmation, mbYes | mbNo | mbCancel), mrYes);

    TSaveDialog save(nullptr, QStringLiteral("Exportar"));
    save.SetFilter(QStringLiteral("Archivos PDF|*.pdf"));
    save.SetDefaultExt(QStringLiteral("pdf"));
    save.SetOptions(TSaveDialog::ofOverwritePrompt);
    save.SetFileName(QStringLiteral("inicial.pdf"));
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), QStringLiteral("/tmp/reporte.pdf")); // the default extension is added

    TColorDialog colour(nullptr, QStringLiteral("ColorGrilla"));
    colour.SetColor(clWhite);
    ASSERT_TRUE(colour.Execute());
    EXPECT_EQ(colour.Color(), clBlue);

    ShowMessage(QStringLiteral("Reporte Generado exitosamente "));
    // The four answers are gone by now, so this fifth dialog is counted as unscripted.
    EXPECT_EQ(dialogs.unscripted(), 1);

    const QVector<DialogRequest> &shown = dialogs.requests();
    ASSERT_EQ(shown.size(), 5);
    // The message box was called with an empty caption, so the application's title takes its
    // place.
    EXPECT_EQ(shown[0].caption, QStringLiteral("Reporte DANE"));
    EXPECT_EQ(shown[0].icon, DialogRequest::Icon::Question);
    EXPECT_EQ(shown[0].buttons, QList<TModalResult>({mrYes, mrNo}));
    EXPECT_EQ(shown[1].kind, DialogRequest::Kind::MessageDialog);
    EXPECT_EQ(shown[1].buttons, QList<TModalResult>({mrYes, mrNo, mrCancel}));
    EXPECT_EQ(shown[2].filter, QStringLiteral("Archivos PDF|*.pdf"));
    EXPECT_TRUE(shown[2].overwritePrompt);
    // The records keep what each dialog showed before its answer: the file name and the colour are
    // the starting values, not the chosen ones.
    EXPECT_EQ(shown[2].fileName, QStringLiteral("inicial.pdf"));
    EXPECT_EQ(shown[3].color, clWhite);
    EXPECT_EQ(shown[4].kind, DialogRequest::Kind::ShowMessage);
    EXPECT_EQ(shown[4].icon, DialogRequest::Icon::None);
    EXPECT_EQ(shown[4].buttons, QList<TModalResult>({mrOk}));
}

TEST(ScriptedDialogs, MessageBoxFlagsGiveTheButtonSetAndIcon)
{
    struct Case
    {
        unsigned flags;
        QList<TModalResult> buttons;
        DialogRequest::Icon icon;
    };
    // Each flag value combines one button set with at most one icon. The last two cases carry no
    // icon flag and must report none.
    const Case cases[] = {
        {MB_OK | MB_ICONSTOP, {mrOk}, DialogRequest::Icon::Error},
        {MB_OKCANCEL | MB_ICONINFORMATION, {mrOk, mrCancel}, DialogRequest::Icon::Information},
        {MB_YESNOCANCEL | MB_ICONWARNING, {mrYes, mrNo, mrCancel}, DialogRequest::Icon::Warning},
        {MB_RETRYCANCEL, {mrRetry, mrCancel}, DialogRequest::Icon::None},
        {MB_ABORTRETRYIGNORE, {mrAbort, mrRetry, mrIgnore}, DialogRequest::Icon::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        // A new recorder for each case, so the first request is always the one this case made.
        ScriptedDialogs dialogs;
        // Unscripted, the first button answers.
        EXPECT_EQ(Application().MessageBox(QStringLiteral("texto"), QStringLiteral("titulo"), c.flags), c.buttons.first());
        // The check above compares the returned ID with a modal result, so both sets of numbers
        // have to agree.
        EXPECT_EQ(dialogs.requests().first().buttons, c.buttons);
        EXPECT_EQ(dialogs.requests().first().icon, c.icon);
        EXPECT_EQ(dialogs.requests().first().caption, QStringLiteral("titulo"));
    }
}

TEST(ScriptedDialogs, ACancelledSaveDialogKeepsTheFileName)
{
    ScriptedDialogs dialogs;
    // A cancelled dialog returns false and leaves the name as it was, so a caller may use the
    // object again.
    dialogs.answer(mrCancel);
    TSaveDialog save(nullptr, QStringLiteral("Exportar"));
    save.SetFileName(QStringLiteral("anterior.xls"));
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName(), QStringLiteral("anterior.xls"));
}

TEST(QtDialogs, AMessageBoxIsAQtWidgetTheUserAnswers)
{
    int modalBegins = 0;
    QObject context;
    // The application object outlives the test. Tying the connection to a local object ends it
    // with the test, before the counter it refers to is gone.
    QObject::connect(&Application(), &TApplication::modalBegin, &context, [&] { ++modalBegins; });
    QString textShown;
    // Fires inside the modal loop that MessageBox starts. It must be queued first, since the call
    // below does not return until a button is clicked.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        textShown = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(Application().MessageBox(QStringLiteral("¿Guardar colores?"), QStringLiteral("Reporte"), MB_YESNO), IDNO);
    EXPECT_EQ(textShown, QStringLiteral("¿Guardar colores?"));
    EXPECT_EQ(modalBegins, 1);
}

TEST(QtDialogs, TheSaveDialogIsNonNativeAndAddsTheDefaultExtension)
{
    const QString folder = QDir::tempPath();
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The steps below need Qt's own dialog: a native one has no child widgets to find.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // The filter "Archivos Excel|*.xls;*.xlsx" is rewritten in Qt's form, with the patterns in
        // parentheses and spaces instead of semicolons.
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Archivos Excel (*.xls *.xlsx)"}));
        dialog->setDirectory(folder);
        // The name is typed without an extension, so the ".xls" in the result can only come from
        // the default one. The edit is found by the object name Qt gives it.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("zorvan-prueba-no-existe"));
        // QFileDialog's accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    TSaveDialog save(nullptr, QStringLiteral("Exportar"));
    save.SetFilter(QStringLiteral("Archivos Excel|*.xls;*.xlsx"));
    save.SetDefaultExt(QStringLiteral("xls"));
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), QDir(folder).filePath(QStringLiteral("zorvan-prueba-no-existe.xls")));
}
