#pragma once

#include "platform/InstallSettings.h"

#include <QString>
#include <functional>

// Where the learner's database and clips live.
//
// A tree the program may write to (the build's stage, an unpacked installation,
// a DataDir the learner owns) is used where it stands, as it always was. An
// installed package cannot be written to: each user of the machine then works in
// a tree of their own in their data folder (Data/tesmoli.db, Audio/), made from
// the shipped database and fixed wave files at the first start. When a newer
// shipped database arrives, only its text tables are carried into that tree.
class DataLocation {
public:
    struct Folders {
        QString programDir;  // the folder of the running program
        QString userDataDir; // the user's own data folder (QStandardPaths::AppDataLocation)
        // Whether a folder or file may be written; by default the file system is asked.
        std::function<bool(const QString&)> writable = nullptr;
    };

    // Decides only; nothing is written.
    static DataLocation resolve(const InstallSettings& install, const Folders& folders);

    // The shipped tree of an installed package, relative to the program's folder.
    static QString installedTree(const QString& programDir);

    QString databasePath() const { return database_; }
    // The folder of the database: the installation's DataDir and the single-instance lock follow it.
    QString dataDir() const;
    bool isPerUser() const { return !shipped_.isEmpty(); }
    // The database a per-user tree is made from; empty when the tree is used where it stands.
    QString shippedDatabase() const { return shipped_; }

    struct Outcome {
        bool created = false;        // the per-user database was made from the shipped one
        bool textsRefreshed = false; // a newer shipped database's texts were carried over
    };
    // Makes what a per-user tree lacks and carries newer shipped texts into it.
    // Throws TSLError when the learner's database cannot be made. Run it while
    // holding the single-instance lock of dataDir(), before the database is opened.
    Outcome prepare() const;

private:
    QString database_;
    QString shipped_;
};

// The installation's settings with the data folder the program actually uses.
class LocatedInstallSettings : public InstallSettings {
public:
    LocatedInstallSettings(const InstallSettings& base, QString dataDir) : base_(base), dataDir_(std::move(dataDir)) {}
    QString path() const override { return base_.path(); }
    QString dataDir() const override { return dataDir_; }
    QString codePage() const override { return base_.codePage(); }

private:
    const InstallSettings& base_;
    QString dataDir_;
};
