/*
 * Connects the maintenance entries of the main menu to the work behind them: the resource
 * submenus, the MySQL import, the language compilation, the random results and the proof-reading
 * tick. The three server commands share one MySQLLink, whose connection() opens the server
 * connection on demand and can throw when the password prompt is cancelled. For that reason their
 * handlers ask for the connection inside guarded, before they prepare or show anything. A second
 * call of buildMaintenance would connect the entries again, and one click would then run a server
 * command twice.
 */
#include "SubsystemWiring.h"

#include "Lang.h"

#include "localisation/MakerWindowSlots.h"
#include "localisation/ResourceMaintenance.h"
#include "maintenance/MySQLConnection.h"
#include "maintenance/MySQLSettings.h"
#include "maintenance/RandomResults.h"
#include "maintenance/SysCompilationP.h"
#include "maintenance/SystFormP.h"
#include "records/OverviewGrid.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

namespace {

// The window's one MySQL connection, opened with the installation's settings when
// a command first needs it and kept until the window goes. The password is asked
// for (masked) and held in memory only.
class MySQLLink : public QObject {
public:
    MySQLLink(QWidget* window, std::function<QString(const QString&)> text)
        : QObject(window), window_(window), text_(std::move(text))
    {
    }
    // Hands out a reference to the link's own connection, opening it first if it is not active. A
    // connection that has become inactive is therefore opened again by the next command, with the
    // settings read afresh.
    TMySQLConnection& connection()
    {
        if (!connection_.Active()) {
            MySQLParams params = mysqlSettings();
            // Without a user name in the settings nothing is asked, and Open gets the parameters
            // as they were read.
            if (!params.user.isEmpty()) {
                bool ok = false;
                params.password = QInputDialog::getText(window_, QStringLiteral("MySQL"),
                                                        text_(QStringLiteral("x_MySQLPassword")).arg(params.user),
                                                        QLineEdit::Password, QString(), &ok);
                // The flag tells Cancel from an empty entry: an empty password confirmed with OK
                // still goes to Open, while Cancel throws and leaves the connection unopened.
                if (!ok)
                    throw TMySQLError(QStringLiteral("MySQL: no password given."));
            }
            connection_.Open(params);
        }
        return connection_;
    }

private:
    QWidget* window_;
    std::function<QString(const QString&)> text_;
    TMySQLConnection connection_;
};

} // namespace

void SubsystemWiring::buildMaintenance()
{
    // The two resource commands are submenus of per-language items.
    if (QAction* grouping = w_.action(MenuItem::ResourceInsertGrouping1)) {
        auto* menu = new QMenu(&w_);
        menu->setObjectName(QStringLiteral("ResourceInsertGroupingMenu"));
        for (const ResourceGrouping& g : resourceGroupings()) {
            QAction* a = menu->addAction(g.caption);
            // An entry without a code keeps its caption in the menu but gets no handler, so
            // choosing it does nothing.
            if (g.code.isEmpty())
                continue;
            connect(a, &QAction::triggered, this,
                    [this, g] { guarded([&] { groupResources(w_.database(), g.code, g.czechBase); }); });
        }
        grouping->setMenu(menu);
        // Grouping is for preparing translations by hand; the maker's form keeps it off.
        grouping->setEnabled(false);
    }
    if (QAction* distribution = w_.action(MenuItem::ResourceUpdateDistributions1)) {
        auto* menu = new QMenu(&w_);
        menu->setObjectName(QStringLiteral("ResourceUpdateDistributionsMenu"));
        for (const ResourceDistribution& d : resourceDistributions()) {
            QAction* a = menu->addAction(d.caption);
            if (d.code.isEmpty())
                continue;
            connect(a, &QAction::triggered, this, [this, d] {
                guarded([&] {
                    // The language is applied only after the distribution has returned; if that
                    // throws, the call below is skipped.
                    distributeResources(w_.database(), d.code);
                    w_.APPLNGCHNG(d.language);
                });
            });
        }
        distribution->setMenu(menu);
    }

    // The link gets a lookup function rather than a finished text, so the prompt uses the program
    // language in force when it appears.
    auto* link = new MySQLLink(&w_, [this](const QString& key) { return w_.programLanguage().text(key); });
    auto* systForm = new TSystForm(&w_);
    auto* compilation = new TSysCompilation(&w_);
    systForm->showError = [this](const QString& m) { w_.reportError(m); };
    // Copies the handler assigned on the line above, so the order of the two lines matters.
    compilation->showError = systForm->showError;
    connect(systForm, &TSystForm::merged, this, [this] { w_.runState().raiseChangeSignal(); });
    connect(compilation, &TSysCompilation::compiled, this, [this] { w_.runState().raiseChangeSignal(); });

    connect(w_.action(MenuItem::ImportfromSQLite1), &QAction::triggered, this, [this, link, systForm] {
        guarded([&] {
            // The connection comes first, so a cancelled password leaves the dialog unprepared and
            // closed. The active pair is read at the click, not when the menu is wired.
            TMySQLConnection& server = link->connection();
            systForm->prepare(&server, w_.activePair().table, w_.activePair().name);
            w_.programLanguage().APPLNGCHNG_D(systFormSlotList(), SystFormWindowNumber, systForm);
            systForm->exec();
        });
    });
    connect(w_.action(MenuItem::LanguageCompilation1), &QAction::triggered, this, [this, link, compilation] {
        guarded([&] {
            compilation->prepare(&link->connection());
            w_.programLanguage().APPLNGCHNG_D(sysCompilationSlotList(), SysCompilationWindowNumber, compilation);
            compilation->exec();
        });
    });
    connect(w_.action(MenuItem::RandomResults1), &QAction::triggered, this, [this, link] {
        guarded([&] {
            // The change signal follows only when the filling returns without an exception.
            fillRandomResults(link->connection(), w_.activePair().table);
            w_.runState().raiseChangeSignal();
        });
    });
    // The handler hangs on triggered, which setChecked does not emit, so restoring the tick does
    // not call it again.
    QAction* redLines = w_.action(MenuItem::RedLinesActivation1);
    connect(redLines, &QAction::triggered, this, [this, redLines] {
        // There is no switching it off: a second click leaves the tick in place.
        redLines->setChecked(true);
        grid_->activateProofReading();
    });
}
