// Operations that write or read a file of their own: a set-up package and its
// attach, an audio track and a page file, each through the dialog or the control
// the learner uses, so that what they are told is what is reported.
#include "Worker.h"

#include "audio/LBackup.h"
#include "core/ActivePair.h"
#include "pairs/ConnectDBP.h"
#include "pairs/PairCatalogue.h"
#include "pairs/SetupPackage.h"
#include "platform/KeyboardLayouts.h"
#include "preview/Preview.h"
#include "storage/SLDB.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace {

// package DB TABLE SETUP [ROOT]: the pair's set-up package with SETUP as its INI file,
// carrying the clips of the installation ROOT when given.
void package(const QStringList& args, int)
{
    TSLDatabase db;
    db.DBName = args.value(0);
    db.Open();
    const std::optional<PairDefinition> def = PairCatalogue::readPair(db, args.value(1));
    if (!def)
        throw std::runtime_error("no such pair");
    const SetupPackage::ClipCopy clips{args.value(3), {}};
    SetupPackage::exportPair(db, *def, args.value(2), {}, clips.installRoot.isEmpty() ? nullptr : &clips);
}

// attach DB SETUP: the attach dialog reads SETUP and attaches its package, clips into
// the installation that holds DB in its Data folder.
void attach(const QStringList& args, int)
{
    TSLDatabase db;
    db.DBName = args.value(0);
    db.Open();
    QStringList messages;
    bool attached = false;
    PairDialogs d;
    QDir data = QFileInfo(args.value(0)).absoluteDir();
    data.cdUp();
    d.installRoot = data.absolutePath();
    d.ask = [](const QString&) { return true; };
    d.warn = [&messages](const QString& m) { messages << m; };
    d.inform = [&](const QString& m) {
        messages << m;
        attached = true;
    };
    FakeKeyboardLayouts keyboards;
    TConnectDB dialog(db, &keyboards, d);
    QPushButton* attach = dialog.findChild<QPushButton*>(QStringLiteral("BtnAttach"));
    dialog.prepare();
    dialog.readSetupFile(args.value(1));
    if (attach->isEnabled())
        dialog.BtnAttachClick();
    for (const QString& m : std::as_const(messages))
        worker::say(QStringLiteral("message\t") + worker::oneLine(m));
    if (!attached)
        throw std::runtime_error(messages.join(QLatin1Char('\n')).toStdString());
}

// track ROOT DB TABLE OUT POSITIONS: the track dialog's "Save" into OUT, without pauses,
// taking the positions marked 1 in POSITIONS (question 1, 2, answer 1, 2, 3).
void track(const QStringList& args, int)
{
    TSLDatabase db;
    db.DBName = args.value(1);
    db.Open();
    const ActivePair pair = loadActivePair(db, args.value(2));
    TXBackup dialog(db);
    QStringList errors;
    dialog.context = [&] {
        TXBackupContext c;
        c.pair = pair;
        c.installRoot = args.value(0);
        c.trackTitle = QStringLiteral("Track");
        for (int i = 0; i < TrackPositionCount; ++i)
            c.options.take[size_t(i)] = args.value(4).mid(i, 1) == QLatin1String("1");
        return c;
    };
    dialog.chooseFile = [&](const QString&) { return args.value(3); };
    dialog.showError = [&errors](const QString& m) { errors << m; };
    dialog.showNotice = [](const QString&) {};
    dialog.show();
    for (const char* name : {"BTN_ALLLESSONS", "AUD_WAIT_NONE", "AUD_PAIR_NONE"})
        dialog.findChild<QRadioButton*>(QLatin1String(name))->setChecked(true);
    dialog.SpeedButton2Click();
    if (!errors.isEmpty())
        throw std::runtime_error(errors.join(QLatin1Char('\n')).toStdString());
    if (!dialog.lastResult().built)
        throw std::runtime_error("no track was built");
}

void drawPages(TPrintPreview& preview, int count)
{
    preview.BeginDoc();
    for (int page = 1; page <= count; ++page) {
        if (page > 1)
            preview.NewPage();
        preview.PaintText(QRect(2000, 2000, 15000, 3000), QStringLiteral("Strana %1").arg(page), preview.font(),
                          Qt::AlignLeft);
    }
    preview.EndDoc();
}

// pagesave FILE PAGES: a preview of PAGES pages saved as a page file.
void pageSave(const QStringList& args, int)
{
    TPrintPreview preview;
    drawPages(preview, args.value(1).toInt());
    preview.SaveToFile(args.value(0));
}

// pageload FILE: a preview of one page loads FILE and shows it; "pages\t<n>" tells
// how many pages it holds afterwards, loaded or kept.
void pageLoad(const QStringList& args, int)
{
    TPrintPreview preview;
    drawPages(preview, 1);
    preview.resize(800, 600);
    preview.show();
    auto shown = [&preview] {
        worker::say(QStringLiteral("pages\t%1").arg(preview.TotalPages()));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            QCoreApplication::processEvents();
    };
    try {
        preview.LoadFromFile(args.value(0));
    } catch (...) {
        shown();
        throw;
    }
    preview.setCurrentPage(preview.TotalPages() > 0 ? 1 : 0);
    shown();
}

} // namespace

namespace worker {

void addFileOperations(QHash<QString, Operation>& ops)
{
    ops.insert(QStringLiteral("package"), package);
    ops.insert(QStringLiteral("attach"), attach);
    ops.insert(QStringLiteral("track"), track);
    ops.insert(QStringLiteral("pagesave"), pageSave);
    ops.insert(QStringLiteral("pageload"), pageLoad);
}

} // namespace worker
