#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away installation tree (Program/, Data/tesmoli.db, Audio/) holding a
// fresh copy of the database the build produced.
class TempInstall {
public:
    TempInstall();
    bool valid() const { return dir_.isValid(); }
    QString root() const { return dir_.path(); }
    QString programDir() const { return root() + QStringLiteral("/Program"); }
    QString dataDir() const { return root() + QStringLiteral("/Data"); }
    QString audioDir() const { return root() + QStringLiteral("/Audio"); }
    QString dbPath() const { return dataDir() + QStringLiteral("/tesmoli.db"); }

    // The database the build made, for tests that only read it.
    static QString builtDatabase();

private:
    QTemporaryDir dir_;
};
