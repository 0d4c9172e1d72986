#pragma once

#include <QMainWindow>

class ModuleLibrary;
struct HostArguments;

// The host's main window: loads the module with the session arguments, embeds the module's
// form in its client area and tells the module every size that area takes, closes when the
// module asks the application to terminate, and unloads the module when it closes.
class MenuWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MenuWindow(ModuleLibrary &module, QWidget *parent = nullptr);
    ~MenuWindow() override;

    // Writes the launch hand-off, loads the module and embeds its form. What the load raises
    // reaches the caller.
    void openModule(const HostArguments &arguments);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeLaunchHandOff(const HostArguments &arguments);
    void embed(quintptr handle);

    ModuleLibrary &m_module;
    QWidget *m_clientArea;
};
