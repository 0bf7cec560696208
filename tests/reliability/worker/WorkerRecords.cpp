// Operations on the records of a pair: a drill's verdicts, an edit, a counter reset
// and an export of the overview, each through the logic the main window uses.
#include "Worker.h"

#include "core/ActivePair.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "drill/TestCycle.h"
#include "drill/TestSettings.h"
#include "records/CounterReset.h"
#include "records/ExportWriter.h"
#include "records/OverviewGrid.h"
#include "records/RecordEditor.h"
#include "storage/SLDB.h"

#include <memory>
#include <stdexcept>

namespace {

// The main window's records logic over one pair, kept from one attempt to the next.
struct Records {
    TSLDatabase db;
    std::unique_ptr<Settings> settings;
    RunState run;
    ActivePair pair;
    std::unique_ptr<TestSettings> testSettings;
    std::unique_ptr<TestCycle> cycle;
    std::unique_ptr<OverviewGrid> grid;
    std::unique_ptr<RecordEditor> editor;
    std::unique_ptr<CounterReset> reset;

    Records(const QString& dbPath, const QString& table)
    {
        db.DBName = dbPath;
        db.Open();
        settings = std::make_unique<Settings>(db);
        settings->load();
        pair = loadActivePair(db, table);
        testSettings = std::make_unique<TestSettings>(*settings);
        cycle = std::make_unique<TestCycle>(db, *testSettings, pair, run);
        RecordsDialogs dialogs;
        dialogs.ask = [](const QString&) { return true; };
        dialogs.inform = [](const QString& m) { worker::say(QStringLiteral("message\t") + worker::oneLine(m)); };
        dialogs.warn = dialogs.inform;
        grid = std::make_unique<OverviewGrid>(db, *settings, run, pair, dialogs);
        editor = std::make_unique<RecordEditor>(db, *settings, pair, *grid, dialogs);
        reset = std::make_unique<CounterReset>(db, *settings, pair, ResetPassword::installationDefault(), dialogs);
    }

    static Records& of(const QStringList& args)
    {
        static std::unique_ptr<Records> records;
        if (!records)
            records = std::make_unique<Records>(args.value(0), args.value(1));
        return *records;
    }
};

// drill DB TABLE COUNT: COUNT verdicts (0: until no record is left), right and wrong by turns.
void drill(const QStringList& args, int)
{
    Records& r = Records::of(args);
    const int count = args.value(2).toInt();
    static int given = 0;
    for (int n = 0; count == 0 || n < count; ++n) {
        r.cycle->next();
        const int id = r.run.currentRecordId();
        if (id == 0)
            return;
        r.cycle->showAnswer();
        const bool right = given++ % 2 == 0;
        right ? r.cycle->judgeRight() : r.cycle->judgeWrong();
        worker::say(QStringLiteral("verdict\t%1\t%2").arg(id).arg(right ? 1 : 0));
    }
}

// edit DB TABLE ID TEXT: the record's L2 becomes TEXT (with the attempt's number after the first).
void edit(const QStringList& args, int attempt)
{
    Records& r = Records::of(args);
    const int id = args.value(2).toInt();
    r.grid->refreshsheet(0);
    r.editor->setWriteMode(true);
    int row = -1;
    for (int i = 0; i < r.grid->model()->rowCount(); ++i)
        if (r.grid->model()->idAt(i) == id)
            row = i;
    if (row < 0)
        throw std::runtime_error("no such record");
    r.grid->selectRow(row);
    r.editor->setText(RecordEditor::Edit2, attempt == 1 ? args.value(3) : args.value(3) + QString::number(attempt));
    if (!r.editor->save())
        throw std::runtime_error("not saved");
}

// reset DB TABLE: the right counters of the selection back to zero, password and all.
void reset(const QStringList& args, int)
{
    Records& r = Records::of(args);
    if (r.reset->state() != CounterReset::State::Unlocked) {
        r.reset->start();
        r.reset->setTyped(QStringLiteral("pondrimu"));
        if (!r.reset->unlock())
            throw std::runtime_error("not unlocked");
    }
    if (!r.reset->resetRight())
        throw std::runtime_error("not reset");
}

// export DB TABLE FILE: the overview's rows into FILE, in the format its ending names.
void exportRows(const QStringList& args, int)
{
    Records& r = Records::of(args);
    r.grid->refreshsheet(0);
    ExportGrid g;
    g.model = r.grid->model();
    g.visible.fill(true);
    g.widths.fill(80);
    QString error;
    // The overview warns with this text when the file cannot be written.
    if (ExportWriter::write(args.value(2), g, &error) != ExportWriter::Result::Written)
        throw std::runtime_error(error.isEmpty() ? "not written" : error.toStdString());
}

} // namespace

namespace worker {

void addRecordOperations(QHash<QString, Operation>& ops)
{
    ops.insert(QStringLiteral("drill"), drill);
    ops.insert(QStringLiteral("edit"), edit);
    ops.insert(QStringLiteral("reset"), reset);
    ops.insert(QStringLiteral("export"), exportRows);
}

} // namespace worker
