#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The text sources of the installed database, read from the data/ folder.
// All files are UTF-8; lines starting with "#" and blank lines are skipped.

struct TsvRow {
    int line = 0;
    QStringList cells;
};

// Rows split at tabs; throws std::runtime_error naming the file when unreadable.
QList<TsvRow> readTsv(const QString& path);

// "key<TAB>text" rows of a text table source; "\n" in a text is a line break.
QHash<QString, QString> readTexts(const QString& path);

// A shipped pair: its lnglist values and its records.
struct PairSource {
    QString file;
    QList<QPair<QString, QString>> row; // lnglist column -> value (plain text)
    QStringList recordColumns;          // header of the records section
    QList<TsvRow> records;
    QString value(const QString& column) const;
};

// Format: a "[pair]" section of "column=value" lines, then a "[records]"
// section whose first line names the columns, one record a line after it.
PairSource readPair(const QString& path);
