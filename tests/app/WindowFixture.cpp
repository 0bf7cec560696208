/*
 * Opens the main window for a test: the longer overload packs its arguments into options and
 * passes them to the other, which shows the window and returns it once filled in.
 */
#include "WindowFixture.h"

#include "app/Lang.h"
#include "support/FilledIn.h"

std::unique_ptr<TForm1> openMainWindow(const QString& dbPath, const InstallSettings& install,
                                       KeyboardLayouts& keyboards, QStringList& errors, bool rememberWindow,
                                       const WindowDialogs& dialogs)
{
    TForm1Options o;
    o.databasePath = dbPath;
    o.install = &install;
    o.keyboards = &keyboards;
    o.rememberWindow = rememberWindow;
    o.dialogs = dialogs;
    return openMainWindow(o, errors);
}

std::unique_ptr<TForm1> openMainWindow(TForm1Options options, QStringList& errors)
{
    // Replaces any handler the caller set and keeps a reference, so errors must outlive the
    // window.
    options.showError = [&errors](const QString& m) { errors << m; };
    auto window = std::make_unique<TForm1>(options);
    window->show();
    waitUntilFilledIn(*window);
    return window;
}
