/*
 * Runs a SQL text through the database's execute() and keeps the whole result in memory, so
 * reading rows needs no live statement. Open() passes execute() a callback: the first statement
 * with columns goes to collect(), which builds the fields, and its rows go to appendRow(), which
 * packs them into arena records. Fields and engine columns are numbered apart, because hidden
 * columns are stored but not offered; sourceColumn_ joins the two. A result has to be closed
 * before a new one or another database, which Open() and setDataBase() see to.
 */
#include "SLDataSet.h"

#include "SLDB.h"
#include "SLError.h"

#include <charconv>
#include <cstring>
#include <sqlite3.h>

TSLDataSet::TSLDataSet(TSLDatabase* db, QString name) : name_(std::move(name))
{
    setDataBase(db);
}

TSLDataSet::~TSLDataSet()
{
    if (db_)
        db_->detach(this);
}

void TSLDataSet::setDataBase(TSLDatabase* db)
{
    // Setting the same database again leaves an open result and the attachment alone.
    if (db_ == db)
        return;
    Close();
    if (db_)
        db_->detach(this);
    db_ = db;
    if (db_)
        db_->attach(this);
}

void TSLDataSet::setSQL(const QString& text, const SLParams& params)
{
    SQL = QStringList{text};
    Params = params;
}

// Drops rows and fields but leaves active_ to the callers. Pointers got from data() die with the
// blocks, and a zero blockLeft_ makes the next allocateRow() start a new block instead of writing
// into freed memory.
void TSLDataSet::clearResult()
{
    fields_.clear();
    sourceColumn_.clear();
    rows_.clear();
    // clear() alone would keep the capacity of the pointer array, which is large after a big
    // result.
    rows_.shrink_to_fit();
    blocks_.clear();
    blockNext_ = nullptr;
    blockLeft_ = 0;
    engineColumns_ = 0;
    rowCount_ = 0;
    row_ = 0;
}

void TSLDataSet::Close()
{
    clearResult();
    active_ = false;
}

int TSLDataSet::FieldIndex(const QString& name) const
{
    // The first match wins. collect() also asks here before it adds a field, so "ID" and "id"
    // count as one name.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TSLField TSLDataSet::FieldByName(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw TSLError(QStringLiteral("Field '%1' not found").arg(name));
    // The field points at this data set and holds no value: it follows the current row and must
    // not outlive the data set.
    return TSLField(this, i);
}

char* TSLDataSet::allocateRow(size_t bytes)
{
    constexpr size_t kBlock = size_t(1) << 20;
    // Rounds up to a multiple of four, so that the next record's ends are aligned too: 13 bytes
    // take 16.
    bytes = (bytes + alignof(quint32) - 1) & ~(alignof(quint32) - 1);
    if (bytes > blockLeft_) {
        // A row larger than a block gets a block of its own.
        const size_t size = std::max(kBlock, bytes);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        blockNext_ = blocks_.back().get();
        blockLeft_ = size;
    }
    char* p = blockNext_;
    blockNext_ += bytes;
    blockLeft_ -= bytes;
    return p;
}

// Packs the current row in two passes, measuring and then copying. For the values 12, null and
// "abc" the lengths are 2, 0 and 3, and the ends become 2, 2 with kNullBit, and 5; data() later
// finds "abc" between 2 and 5.
bool TSLDataSet::appendRow(sqlite3_stmt* stmt)
{
    const size_t n = size_t(engineColumns_);
    // First where each value is and how long, so the record is allocated once.
    size_t total = 0;
    for (size_t c = 0; c < n; ++c) {
        const int column = int(c);
        if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
            // Formatting here is cheaper than the engine's own conversion to text.
            char* digits = rowDigits_.data() + c * kDigitsPerValue;
            const char* end = std::to_chars(digits, digits + kDigitsPerValue, sqlite3_column_int64(stmt, column)).ptr;
            rowText_[c] = reinterpret_cast<const unsigned char*>(digits);
            rowLength_[c] = quint32(end - digits);
        } else {
            // The text is fetched before its length, so that the length counts the converted text.
            // A null pointer marks the value as null for the second pass.
            rowText_[c] = sqlite3_column_text(stmt, column);
            rowLength_[c] = rowText_[c] ? quint32(sqlite3_column_bytes(stmt, column)) : 0;
        }
        total += rowLength_[c];
    }
    // The ends have 31 bits; a row past them (values of expressions can be) is
    // refused, as a wrapped end would read other values.
    if (total >= kNullBit)
        return false;
    char* record = allocateRow(n * sizeof(quint32) + total);
    auto* ends = reinterpret_cast<quint32*>(record);
    char* bytes = record + n * sizeof(quint32);
    quint32 end = 0;
    for (size_t c = 0; c < n; ++c) {
        if (!rowText_[c]) {
            ends[c] = end | kNullBit;
            continue;
        }
        std::memcpy(bytes + end, rowText_[c], rowLength_[c]);
        end += rowLength_[c];
        ends[c] = end;
    }
    rows_.push_back(ends);
    ++rowCount_;
    return true;
}

void TSLDataSet::collect(sqlite3_stmt* stmt)
{
    // Called with a prepared statement; the column list is known before the
    // first step, so an empty result still has its fields.
    const int n = sqlite3_column_count(stmt);
    engineColumns_ = n;
    for (int c = 0; c < n; ++c) {
        // An expression has no declared type; NUMERIC stands in and gives the Float kind until
        // Open() has seen the first row.
        const char* decl = sqlite3_column_decltype(stmt, c);
        QString declared = decl ? QString::fromUtf8(decl) : QString();
        TSLFieldDef def = SLFieldDefForType(declared.isEmpty() ? QStringLiteral("NUMERIC") : declared, SLOptions);
        const QString alias = QString::fromUtf8(sqlite3_column_name(stmt, c));
        const char* table = sqlite3_column_table_name(stmt, c);
        const char* origin = sqlite3_column_origin_name(stmt, c);
        QString name = alias;
        if (!(SLOptions & soHideTableName) && table && origin && alias == QString::fromUtf8(origin))
            name = QString::fromUtf8(table) + QLatin1Char('.') + alias;
        static const QString kReadOnlyChars = QStringLiteral("|*\\/-+^&!@#$%()");
        // Only a table column offered under its own name stays writable: "a AS b" differs from its
        // origin and is read-only.
        def.readOnly = !table || !origin || alias != QString::fromUtf8(origin);
        for (QChar ch : alias)
            if (kReadOnlyChars.contains(ch))
                def.readOnly = true;
        if (alias.contains(QLatin1String("_ROWID_"), Qt::CaseInsensitive)) {
            def.readOnly = true;
            def.hidden = (SLOptions & soHideROWIDs) != 0;
        }
        // The values of a hidden column still go into every record. With engine column 0 hidden,
        // field 0 reads column 1.
        if (def.hidden)
            continue;
        // A second "id" becomes "id_1" and a third "id_1_1", so each can be found by name.
        while (FieldIndex(name) >= 0)
            name += QStringLiteral("_1");
        def.name = name;
        if (!decl)
            def.declaredType = QString(); // filled from the first row below
        fields_.push_back(def);
        sourceColumn_.push_back(c);
    }
}

void TSLDataSet::Open()
{
    if (!db_)
        throw TSLError(QStringLiteral("DataSet not connected to Database"));
    if (!db_->Active())
        throw TSLError(QStringLiteral("Database should be opened."));
    // This also clears active_, so a failure below leaves the data set closed.
    Close();

    bool haveColumns = false;
    try {
        db_->execute(SQL.join(QLatin1Char('\n')), Params, false, name_, [this, &haveColumns](sqlite3_stmt* stmt) {
            const int n = sqlite3_column_count(stmt);
            if (n == 0) {
                int rc;
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                }
                return rc;
            }
            // The first statement with columns owns the result; a later one is still stepped to
            // its end, but its rows are dropped.
            const bool mine = !haveColumns;
            if (mine) {
                collect(stmt);
                haveColumns = true;
                rowText_.assign(size_t(engineColumns_), nullptr);
                rowLength_.assign(size_t(engineColumns_), 0);
                rowDigits_.resize(size_t(engineColumns_) * kDigitsPerValue);
            }
            int rc;
            bool first = true;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                // SQLite can prepare a statement anew during a step when the schema has changed.
                // The buffers and sourceColumn_ fit only the column count collect() saw.
                if (!mine || sqlite3_column_count(stmt) != engineColumns_)
                    continue;
                if (first) {
                    first = false;
                    // An expression has no declared type: text results read as text,
                    // everything else as the numeric kind computed columns have.
                    for (size_t f = 0; f < fields_.size(); ++f) {
                        if (!fields_[f].declaredType.isEmpty())
                            continue;
                        // The first row alone decides; a null there leaves the field numeric.
                        const int t = sqlite3_column_type(stmt, sourceColumn_[f]);
                        if (t != SQLITE_TEXT && t != SQLITE_BLOB)
                            continue;
                        // This is a fresh definition, so the name and the read-only flag must be
                        // carried over.
                        TSLFieldDef def = SLFieldDefForType(QStringLiteral("TEXT"), SLOptions);
                        def.name = fields_[f].name;
                        def.readOnly = fields_[f].readOnly;
                        fields_[f] = def;
                    }
                }
                if (!appendRow(stmt))
                    return SQLITE_TOOBIG;
            }
            return rc;
        });
    } catch (const TSLError&) {
        // Rows read before the failure are dropped, so no partial result remains.
        clearResult();
        throw;
    }
    // Still empty are expressions whose first value was neither text nor blob, or that had no row
    // at all. Their kind is already Float; only the type name was held back.
    for (TSLFieldDef& def : fields_)
        if (def.declaredType.isEmpty())
            def.declaredType = QStringLiteral("NUMERIC");
    updatingTableName_ = deriveUpdatingTableName(SQL.join(QLatin1Char('\n')));
    active_ = true;
    row_ = 0;
}

void TSLDataSet::ExecSQL()
{
    if (!db_)
        throw TSLError(QStringLiteral("DataSet not connected to Database"));
    if (!db_->Active())
        throw TSLError(QStringLiteral("Database should be opened."));
    Close();
    db_->execute(SQL.join(QLatin1Char('\n')), Params, true, name_, {});
}

// Takes the word after the first "from" and an alias if one follows, all in lower case. "SELECT *
// FROM Pairs AS p WHERE x = 1" gives "pairs p", and without "AS p" it gives "pairs", as "where "
// is a keyword. No "from" gives an empty string.
QString TSLDataSet::deriveUpdatingTableName(const QString& sql)
{
    QString s = sql.trimmed().toLower();
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const int from = s.indexOf(QLatin1String("from"));
    if (from < 0)
        return {};
    QString rest = s.mid(from + 4);
    // Otherwise the semicolon of "from pairs;" would stick to the table name.
    const int semicolon = rest.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        rest.remove(semicolon, 1);
    rest = rest.trimmed();
    const int blank = rest.indexOf(QLatin1Char(' '));
    const QString table = blank < 0 ? rest : rest.left(blank);
    QString after = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
    QString alias;
    if (after.startsWith(QLatin1String("as "))) {
        after = after.mid(3).trimmed();
        alias = after.section(QLatin1Char(' '), 0, 0);
    } else if (!after.isEmpty()) {
        // The blank at the end of each keyword keeps an alias that merely begins like one, such as
        // "lefty", an alias.
        static const char* const kKeywords[] = {"where ", "group ", "having ", "order ", "limit ", "natural ", "left ",
                                                "right ", "full ",  "outer ",  "inner ", "cross ", "join "};
        bool keyword = false;
        for (const char* k : kKeywords)
            keyword = keyword || after.startsWith(QLatin1String(k));
        if (!keyword)
            alias = after.section(QLatin1Char(' '), 0, 0);
    }
    return alias.isEmpty() ? table : table + QLatin1Char(' ') + alias;
}
