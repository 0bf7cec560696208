#include "Startup.h"

#include "storage/CharRef.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// <root>/Program/tesmoli -> <root>/Data/tesmoli.db, whatever the current folder.
QString databasePath()
{
    QDir root(QCoreApplication::applicationDirPath());
    root.cdUp();
    return root.filePath(QStringLiteral("Data/tesmoli.db"));
}

} // namespace

int runTesmoli(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesmoli"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tesmoli"));

    QMainWindow window;
    QString pairName;
    try {
        TSLDatabase db;
        db.DBName = databasePath();
        db.Open();
        TSLDataSet lang(&db);
        lang.setSQL(QStringLiteral("SELECT lng FROM lang"));
        lang.Open();
        const QByteArray active = lang.FieldByName(QStringLiteral("lng")).AsBytes();
        TSLDataSet pairs(&db);
        pairs.setSQL(QStringLiteral("SELECT texts FROM lnglist WHERE tableq=? ORDER BY Id"), {active});
        pairs.Open();
        if (!pairs.Eof())
            pairName = StrToUnicode(pairs.FieldByName(QStringLiteral("texts")).AsBytes());
    } catch (const TSLError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tesmoli"), e.message());
    }
    window.setWindowTitle(QStringLiteral("Tesmoli - ") + pairName);
    auto* label = new QLabel(pairName, &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
