#pragma once

#include "PackageClips.h"
#include "PairDefinition.h"
#include "RecordCopy.h"

#include "storage/SLError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TSLDatabase;

// The set-up package of a pair: an INI file and, beside it, the folder
// Tesmoli/Data/<table>/ holding <table>.db with the pair's lnglist row and records.
namespace SetupPackage {

// The identification value both the writer and the reader know.
inline constexpr const char* kKey = "TESMOLIPAIRSETUP";

// Rows per commit when writing the package and when attaching it.
inline constexpr int kExportBatch = 2000;
inline constexpr int kAttachBatch = 1000;

// The proposed setup file name: the table name in upper case with ".INI".
QString proposedFileName(const QString& table);

// The package database of a setup file: Tesmoli/Data/<table>/<table>.db in the setup
// file's folder, whatever the setup file is called. Empty for a table name that is
// not an identifier (it could lead out of the package folder).
QString databasePath(const QString& setupPath, const QString& table);

// The INI text, 8-bit, every line ended by CR LF.
QByteArray setupText(const PairDefinition& def);

// A package database that holds other records than it was written with: cut short by
// a copy that stopped or damaged on its medium. Attaching refuses it.
class PackageIncomplete : public TSLError {
public:
    PackageIncomplete(const QString& path, qint64 recorded, qint64 found)
        : TSLError(QStringLiteral("Incomplete package %1: %2 of %3 records").arg(path).arg(found).arg(recorded)),
          path(path), recorded(recorded), found(found)
    {
    }
    QString path;
    qint64 recorded;
    qint64 found;
};

// The installation whose clip tree an export reads or an attach fills, and the
// progress over the clip files.
struct ClipCopy {
    QString installRoot;
    RecordCopy::Progress progress;
};

// Writes the package database (records in batches of kExportBatch, their number in the
// database's header) beside its final name and moves it there once complete, then the
// INI file. With clips, the pair's clips go into the package as well (PackageClips),
// replacing a previous package's. Returns the package database path. Throws TSLError
// on file or database errors; the previous package is then as it was.
QString exportPair(TSLDatabase& db, const PairDefinition& def, const QString& setupPath,
                   const RecordCopy::Progress& progress = {}, const ClipCopy* clips = nullptr);

// A setup file as read. Each problem names its key ("" for a wrong identification).
struct SetupInfo {
    PairDefinition def;
    int tableLength = -1; // LTLength, read and checked; the package database is found without it
    QStringList problems;
    bool keyMatches = false;
    bool attachable() const { return keyMatches && problems.isEmpty() && !def.table.isEmpty(); }
};

// Reads a setup file; a missing or unreadable file reads as a wrong identification.
SetupInfo readSetup(const QString& setupPath);
SetupInfo parseSetup(const QByteArray& text);

// The refusals of attaching: sides differ (prefixes too), table and selection name not listed.
PairCheck validateAttach(TSLDatabase& db, const PairDefinition& def);

// Creates the pair table, copies the package's records (commits per kAttachBatch) and
// inserts the package's lnglist row under max(Id) + 1, its names, prefixes, languages,
// flags and grammar replaced by those of the setup file (what was shown and checked). The package is checked before
// anything is written (PackageIncomplete when it does not hold the records it recorded;
// a package written before records were recorded is taken as it is); when the copy
// fails, the new table is removed again and the error propagates. Returns the new pair's Id.
// With clips, the package's clips are copied first into the installation's tree under
// the attached pair's prefixes, existing files kept (what happened in `brought`); they
// are removed again when the records cannot be attached.
int attachPair(TSLDatabase& db, const SetupInfo& setup, const QString& setupPath,
               const RecordCopy::Progress& progress = {}, const ClipCopy* clips = nullptr,
               PackageClips::Brought* brought = nullptr);

} // namespace SetupPackage
