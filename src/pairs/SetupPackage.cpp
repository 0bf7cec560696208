#include "SetupPackage.h"

#include "AttachLeftovers.h"
#include "PairCatalogue.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <filesystem>
#include <optional>

namespace {

// lnglist columns tableq .. FName7 hold texts; the rest, after Id, numbers.
bool isLnglistText(const QString& column)
{
    const QStringList& all = PairStatements::lnglistColumns();
    const qsizetype i = all.indexOf(column);
    return i >= 1 && i <= all.indexOf(QStringLiteral("FName7"));
}

// Copies the current first row of an open "SELECT * FROM lnglist" into db under the
// given Id; the columns given in "instead" take those values rather than the row's.
void insertLnglistRow(TSLDatabase& db, const TSLDataSet& row, int id, const QList<StoredColumn>& instead = {})
{
    QHash<QString, SLValue> given;
    for (const StoredColumn& c : instead)
        given.insert(c.name, c.value);
    QStringList names;
    QStringList marks;
    SLParams params;
    for (const QString& column : PairStatements::lnglistColumns()) {
        const int c = row.FieldIndex(column);
        const auto value = given.constFind(column);
        if (column != QLatin1String("Id") && c < 0 && value == given.constEnd())
            continue; // a package of fewer columns: the column keeps its default
        names << QLatin1Char('"') + column + QLatin1Char('"');
        marks << QStringLiteral("?");
        if (column == QLatin1String("Id"))
            params.append(id);
        else if (value != given.constEnd())
            params.append(*value);
        else if (row.isNull(0, c))
            params.append(nullptr);
        else if (isLnglistText(column))
            params.append(row.Field(c).AsBytes());
        else
            params.append(row.Field(c).AsIntegerOr(0));
    }
    db.ExecSQL(QStringLiteral("INSERT INTO lnglist (") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
               params);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw TSLError(QStringLiteral("Cannot write file ") + path);
}

// SQLite's side files of a database file: a journal left by a stopped writer would be
// played back into whatever file next carries the name.
void removeSideFiles(const QString& dbPath)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(dbPath + QLatin1String(suffix));
}

void removeDatabaseFile(const QString& dbPath)
{
    QFile::remove(dbPath);
    removeSideFiles(dbPath);
}

// Moves a finished file over the final name in one step: the name holds the old file
// or the new one, never a part of either.
void replaceFile(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        throw TSLError(QStringLiteral("Cannot write file ") + to);
}

// The package database's header carries the records it was written with: the
// application id marks a package that records them, the user version holds the count.
constexpr int kCountedPackageId = 0x54534d50; // "TSMP"

std::optional<qint64> pragmaValue(TSLDatabase& db, const char* pragma)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM pragma_") + QLatin1String(pragma));
    ds.Open();
    if (ds.Eof())
        return std::nullopt;
    return ds.Field(0).AsIntegerOr(0);
}

void recordCount(TSLDatabase& package, int records)
{
    // PRAGMA takes no bound values; both are numbers of our own.
    package.ExecSQL(QStringLiteral("PRAGMA application_id=%1").arg(kCountedPackageId));
    package.ExecSQL(QStringLiteral("PRAGMA user_version=%1").arg(records));
}

std::optional<qint64> recordedCount(TSLDatabase& package)
{
    if (pragmaValue(package, "application_id") != kCountedPackageId)
        return std::nullopt; // written before packages recorded their records
    return pragmaValue(package, "user_version");
}

// Sections and keys of an INI text, names compared without case.
using IniSections = QHash<QString, QHash<QString, QString>>;

IniSections parseIni(const QByteArray& text)
{
    IniSections sections;
    QString section;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = QString::fromLatin1(line.mid(1, line.size() - 2)).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = QString::fromLatin1(line.left(eq)).trimmed().toLower();
        if (!sections[section].contains(key))
            sections[section].insert(key, QString::fromLatin1(line.mid(eq + 1)).trimmed());
    }
    return sections;
}

} // namespace

namespace SetupPackage {

QString proposedFileName(const QString& table)
{
    return table.toUpper() + QStringLiteral(".INI");
}

QString databasePath(const QString& setupPath, const QString& table)
{
    if (!SLIdentifier::isValid(table))
        return {};
    // The setup file's own folder, not a cut by the name's length: a setup file saved
    // or renamed under a name of its own still finds its database, and no path leaves the folder.
    return QDir::cleanPath(QFileInfo(setupPath).absolutePath() + QStringLiteral("/Tesmoli/Data/") + table +
                           QLatin1Char('/') + table + QStringLiteral(".db"));
}

QByteArray setupText(const PairDefinition& def)
{
    QByteArray out;
    auto line = [&out](const QByteArray& text) { out += text + "\r\n"; };
    auto side = [&line](const QString& name, int locale, const QString& shortName, const QString& menu, bool unicode,
                        int direction, const QString& prefix) {
        line("Name=" + StrToUnicode(name));
        line("Locale=" + QByteArray::number(locale));
        line("Shortcut=" + ToCodePage(shortName));
        line("Description=" + StrToUnicode(menu));
        line(unicode ? "Unicode=True" : "Unicode=False");
        line("BiDiMode=" + QByteArray::number(direction));
        line("Audioprefix=" + prefix.toLatin1());
    };
    line("[TESSETUP]");
    line(QByteArray("Key=") + kKey);
    line("Language=" + def.table.toLatin1());
    line("LanguageName=" + StrToUnicode(def.name));
    line("LTLength=" + QByteArray::number(def.table.size()));
    line("");
    line("[NATIVE]");
    side(def.l1Name, def.l1Keyboard, def.l1Short, def.l1Menu, def.l1Unicode, def.l1Direction, def.audioPrefix1);
    line("");
    line("[FOREIGN]");
    side(def.l2Name, def.l2Keyboard, def.l2Short, def.l2Menu, def.l2Unicode, def.l2Direction, def.audioPrefix2);
    line("Grammar=" + QByteArray::number(def.grammar));
    return out;
}

QString exportPair(TSLDatabase& db, const PairDefinition& def, const QString& setupPath,
                   const RecordCopy::Progress& progress, const ClipCopy* clips)
{
    SLIdentifier::quoted(def.table); // throws before any file is written
    const QString dbPath = databasePath(setupPath, def.table);
    const QString folder = QFileInfo(dbPath).absolutePath();
    if (!QDir().mkpath(folder))
        throw TSLError(QStringLiteral("Cannot create folder ") + folder);

    TSLDataSet row(&db);
    row.setSQL(QStringLiteral("SELECT * FROM lnglist WHERE tableq=?"), {ToCodePage(def.table)});
    row.Open();
    if (!row.RecordCount())
        throw TSLError(QStringLiteral("Pair not found: ") + def.table);

    // The package grows under a name of its own and replaces the old one only when
    // complete: a stopped export or a full disk leaves the previous package as it was.
    // A part left by an export that was killed is simply written over.
    const QString partPath = dbPath + QStringLiteral(".part");
    removeDatabaseFile(partPath);
    std::optional<PackageClips::Writer> clipWriter;
    if (clips) {
        AudioStore installation(clips->installRoot);
        installation.setPair(def.table, def.audioPrefix1, def.audioPrefix2);
        clipWriter.emplace(installation, def.table, setupPath);
    }
    {
        // SQLite would only say that it cannot open a database; the learner is told which file.
        QFile part(partPath);
        if (!part.open(QIODevice::WriteOnly))
            throw TSLError(QStringLiteral("Cannot write file ") + partPath);
    }
    try {
        TSLDatabase package(db.engine(), QStringLiteral("SetupPackage"));
        package.DBName = partPath;
        package.Open();
        package.ExecSQL(PairStatements::createLnglist());
        insertLnglistRow(package, row, int(row.FieldByName("Id").AsIntegerOr(0)));
        package.ExecSQL(PairStatements::createPairTable(def.table, def.l1Unicode, def.l2Unicode));
        package.Commit();
        int copied = 0;
        RecordCopy::copyRecords(db, package, def.table, kExportBatch, [&](int done, int total) {
            copied = done;
            if (progress)
                progress(done, total);
        });
        recordCount(package, copied);
        package.Commit();
        package.Close();
        if (clipWriter) {
            clipWriter->copy(clips->progress);
            clipWriter->putInPlace();
        }
        removeSideFiles(dbPath);
        replaceFile(partPath, dbPath);
        if (clipWriter)
            clipWriter->finish();
    } catch (...) {
        removeDatabaseFile(partPath);
        throw;
    }
    writeFile(setupPath, setupText(def));
    return dbPath;
}

SetupInfo parseSetup(const QByteArray& text)
{
    SetupInfo info;
    const IniSections ini = parseIni(text);
    auto value = [&ini](const char* section, const char* key) -> std::optional<QString> {
        const auto s = ini.constFind(QLatin1String(section));
        if (s == ini.constEnd())
            return std::nullopt;
        const auto v = s->constFind(QString::fromLatin1(key).toLower());
        if (v == s->constEnd())
            return std::nullopt;
        return *v;
    };
    auto text8 = [&value](const char* section, const char* key) { return value(section, key).value_or(QString()); };
    auto decoded = [&text8](const char* section, const char* key) {
        return UnicodeToStr(text8(section, key).toLatin1());
    };
    auto integer = [&value](const char* section, const char* key) -> std::optional<int> {
        bool ok = false;
        const int n = value(section, key).value_or(QString()).toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };

    info.keyMatches = text8("tessetup", "Key") == QLatin1String(kKey);
    if (!info.keyMatches) {
        info.problems << QString();
        return info;
    }
    PairDefinition& d = info.def;
    d.table = text8("tessetup", "Language");
    d.name = decoded("tessetup", "LanguageName");
    // Outside input: the name becomes a table, the prefixes become file names.
    if (!SLIdentifier::isValid(d.table))
        info.problems << QStringLiteral("Language");
    const std::optional<int> length = integer("tessetup", "LTLength");
    info.tableLength = length.value_or(-1);
    if (!length || *length < 0)
        info.problems << QStringLiteral("LTLength");

    struct Side {
        const char* section;
        QString* name;
        QString* shortName;
        QString* menu;
        QString* prefix;
        bool* unicode;
        int* direction;
        int* keyboard;
    };
    const Side sides[2] = {
        {"native", &d.l1Name, &d.l1Short, &d.l1Menu, &d.audioPrefix1, &d.l1Unicode, &d.l1Direction, &d.l1Keyboard},
        {"foreign", &d.l2Name, &d.l2Short, &d.l2Menu, &d.audioPrefix2, &d.l2Unicode, &d.l2Direction, &d.l2Keyboard}};
    for (const Side& s : sides) {
        *s.name = decoded(s.section, "Name");
        *s.shortName = UnicodeToStr(text8(s.section, "Shortcut").toLatin1());
        *s.menu = decoded(s.section, "Description");
        *s.prefix = text8(s.section, "Audioprefix");
        if (!SLIdentifier::isValid(*s.prefix))
            info.problems << QStringLiteral("Audioprefix");
        const QString unicode = text8(s.section, "Unicode");
        if (unicode == QLatin1String("True") || unicode == QLatin1String("False"))
            *s.unicode = unicode == QLatin1String("True");
        else
            info.problems << QStringLiteral("Unicode");
        const std::optional<int> direction = integer(s.section, "BiDiMode");
        if (!direction || *direction < 0 || *direction > 3)
            info.problems << QStringLiteral("BiDiMode");
        else
            *s.direction = *direction;
        const std::optional<int> locale = integer(s.section, "Locale");
        if (!locale)
            info.problems << QStringLiteral("Locale");
        else
            *s.keyboard = *locale;
    }
    const std::optional<int> grammar = integer("foreign", "Grammar");
    if (!grammar)
        info.problems << QStringLiteral("Grammar");
    else
        d.grammar = *grammar;
    return info;
}

SetupInfo readSetup(const QString& setupPath)
{
    QFile f(setupPath);
    if (!f.open(QIODevice::ReadOnly))
        return parseSetup({});
    return parseSetup(f.readAll());
}

PairCheck validateAttach(TSLDatabase& db, const PairDefinition& def)
{
    if (PairCheck c = checkSidesDiffer(def, true))
        return c;
    return checkNotListed(db, def, false);
}

int attachPair(TSLDatabase& db, const SetupInfo& setup, const QString& setupPath, const RecordCopy::Progress& progress,
               const ClipCopy* clips, PackageClips::Brought* brought)
{
    const PairDefinition& def = setup.def;
    if (!setup.attachable())
        throw TSLError(QStringLiteral("Invalid setup file ") + setupPath);
    if (PairCheck refused = validateAttach(db, def))
        throw TSLError(QStringLiteral("The pair cannot be attached: ") + refused->label);
    const QString quoted = SLIdentifier::quoted(def.table);
    const QString dbPath = databasePath(setupPath, def.table);
    // Opening creates a missing file, so its absence is caught first.
    if (dbPath.isEmpty() || !QFileInfo(dbPath).isFile())
        throw TSLError(QStringLiteral("Package database not found: ") + dbPath);

    TSLDatabase package(db.engine(), QStringLiteral("SetupPackage"));
    package.DBName = dbPath;
    package.Open();
    TSLDataSet row(&package);
    row.setSQL(QStringLiteral("SELECT * FROM lnglist"));
    row.Open();
    if (!row.RecordCount() || row.FieldIndex(QStringLiteral("tableq")) < 0 ||
        row.FieldByName("tableq").AsString() != def.table)
        throw TSLError(QStringLiteral("The package does not describe the pair ") + def.table);
    {
        // The table must be there, and hold every record the package was written with,
        // before anything is written into the main database.
        TSLDataSet records(&package);
        records.setSQL(QStringLiteral("SELECT count(*) FROM ") + quoted);
        records.Open();
        const qint64 found = records.Field(0).AsIntegerOr(0);
        const std::optional<qint64> recorded = recordedCount(package);
        if (recorded && *recorded != found)
            throw PackageIncomplete(dbPath, *recorded, found);
    }

    PackageClips::Brought clipsBrought;
    if (clips) {
        // The package's clips carry the prefixes they were exported with; they arrive
        // under those the attached pair gets.
        auto writtenPrefix = [&row](const char* column, const QString& otherwise) {
            const int c = row.FieldIndex(QLatin1String(column));
            return c < 0 || row.isNull(0, c) ? otherwise : row.Field(c).AsString();
        };
        AudioStore packageClips(PackageClips::packageRoot(setupPath));
        packageClips.setPair(def.table, writtenPrefix("audioprf1", def.audioPrefix1),
                             writtenPrefix("audioprf2", def.audioPrefix2));
        AudioStore installation(clips->installRoot);
        installation.setPair(def.table, def.audioPrefix1, def.audioPrefix2);
        clipsBrought = PackageClips::bringIn(packageClips, installation, clips->progress);
    }

    // The records go into a work table that becomes the pair's table in the commit
    // that lists it, so a killed attach leaves only a work table (see AttachLeftovers).
    const QString work = AttachLeftovers::workTable(db, def.table);
    const QString quotedWork = SLIdentifier::quoted(work);
    try {
        db.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ") + quotedWork);
        db.ExecSQL(PairStatements::createPairTable(work, def.l1Unicode, def.l2Unicode));
        db.Commit();
        RecordCopy::copyRecords(package, def.table, db, work, kAttachBatch, progress);
        const int id = PairCatalogue::nextPairId(db);
        db.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ") + quoted);
        db.ExecSQL(QStringLiteral("ALTER TABLE ") + quotedWork + QStringLiteral(" RENAME TO ") + quoted);
        // What the dialog showed and checked is what is stored, even when the package's
        // row says otherwise; fonts, layout and flags come from the package.
        insertLnglistRow(db, row, id, storedColumns(def));
        db.Commit();
        package.Close();
        if (brought)
            *brought = clipsBrought;
        return id;
    } catch (...) {
        // No row in lnglist yet: the half-filled table and the clips brought go again.
        PackageClips::remove(clipsBrought);
        if (db.InTransaction())
            db.Rollback();
        try {
            db.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ") + quotedWork);
            db.Commit();
        } catch (const TSLError&) {
            db.Rollback();
        }
        throw;
    }
}

} // namespace SetupPackage
