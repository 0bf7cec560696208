// The wiring reaches menu entries and widgets by name. A name that matches nothing
// compiles, then connects nothing or crashes on a learner's click; here every name
// the program's sources use is looked up in the menu table and in the real window.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "localisation/MainWindowSlots.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every string literal the sources of src/app pass to one of the lookups.
QSet<QString> namesUsed(const QString& pattern)
{
    const QRegularExpression re(pattern);
    QSet<QString> names;
    QDirIterator it(QStringLiteral(TESMOLI_SOURCE_DIR "/src/app"), {QStringLiteral("*.cpp")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(text); m.hasNext();)
            names << m.next().captured(1);
    }
    return names;
}

const char* const kLiteral = R"re(\(\s*(?:QStringLiteral|QLatin1String)\("([A-Za-z0-9_]+)"\))re";

TEST(WindowKeys, EveryMenuNameTheWiringUsesIsInTheMenuTable)
{
    // The typed entries: each names a row of the table (the table is written with them,
    // so a MenuItem without a row would be one nobody uses).
    for (MenuItem item : kAllMenuItems)
        EXPECT_NE(findMenuEntry(menuItemName(item)), nullptr) << "no menu entry named " << menuItemName(item).data();
    // Names still passed as text (composed ones, the window's own helpers).
    const QSet<QString> names =
        namesUsed(QStringLiteral(R"((?:\baction|actions_\.value|\bmenu|menus_\.value))") + QLatin1String(kLiteral));
    for (const QString& name : names)
        EXPECT_NE(findMenuEntry(name), nullptr) << "no menu entry named " << name.toStdString();
}

TEST(WindowKeys, EveryWidgetNameTheMainWindowLooksUpIsInTheWindow)
{
    const QSet<QString> names =
        namesUsed(QStringLiteral(R"((?:\bw_\.|\b)findChild<[A-Za-z:]+\*>)") + QLatin1String(kLiteral));
    EXPECT_GT(names.size(), 3);
    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    const std::unique_ptr<TForm1> window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
    // Objects the wiring makes on demand (the worksheet builder) are named where they are made.
    const QSet<QString> madeLater = namesUsed(QStringLiteral(R"(setObjectName)") + QLatin1String(kLiteral));
    for (const QString& name : names)
        EXPECT_TRUE(window->findChild<QObject*>(name) || madeLater.contains(name))
            << "no widget named " << name.toStdString();
}

} // namespace
