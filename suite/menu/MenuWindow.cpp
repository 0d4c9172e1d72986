#include "MenuWindow.h"

#include "HostArguments.h"
#include "ModuleLibrary.h"

#include "suite/zulparams/ZulParams.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Libraries.h"

#include "platform/rtl/Exceptions.h"

#include <QCloseEvent>
#include <QTextStream>

MenuWindow::MenuWindow(ModuleLibrary &module, QWidget *parent)
    : QMainWindow(parent)
    , m_module(module)
    , m_clientArea(new QWidget(this))
{
    setObjectName(QStringLiteral("MenuWindow"));
    setWindowTitle(QStringLiteral("ZORVAN HCM"));
    setCentralWidget(m_clientArea);
    m_clientArea->installEventFilter(this);
    // Queued: the request may come from inside the load call or a handler of the module.
    connect(&Application(), &TApplication::terminateRequested, this, &QWidget::close, Qt::QueuedConnection);
}

MenuWindow::~MenuWindow()
{
    m_module.unload();
}

void MenuWindow::openModule(const HostArguments &arguments)
{
    writeLaunchHandOff(arguments);
    embed(m_module.load(arguments));
    m_module.resize(m_clientArea->height(), m_clientArea->width());
}

// The module checks at start-up that it was launched from the menu: the menu leaves a text in
// the hand-off library, which the module consumes.
void MenuWindow::writeLaunchHandOff(const HostArguments &arguments)
{
    QString error;
    const HMODULE library = LoadLibrary(QStringLiteral("ZulParams.dll"), &error);
    if (!library) {
        QTextStream(stderr) << QStringLiteral("Sin entrega de arranque: %1").arg(error) << Qt::endl;
        return;
    }
    auto setParams = reinterpret_cast<SetParamsProc>(GetProcAddress(library, "SetParams", &error));
    if (!setParams)
        throw Exception(error);
    const QString text = QStringLiteral("ZORVAN HCM ") + arguments.user;
    setParams(reinterpret_cast<const char16_t *>(text.utf16()));
}

void MenuWindow::embed(quintptr handle)
{
    TForm *form = TForm::FromHandle(handle);
    if (!form)
        throw Exception(QStringLiteral("El módulo no devolvió la ventana de su forma"));
    form->embedInto(m_clientArea);
}

void MenuWindow::closeEvent(QCloseEvent *event)
{
    m_module.unload();
    event->accept();
}

bool MenuWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_clientArea && event->type() == QEvent::Resize && m_module.isLoaded())
        m_module.resize(m_clientArea->height(), m_clientArea->width());
    return QMainWindow::eventFilter(watched, event);
}
