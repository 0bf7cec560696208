#pragma once

#include <QString>
#include <array>

class TSLDatabase;

// A language pair for tests: its lnglist row and a vocabulary table with one
// record per lesson given.
struct TestPair {
    int id = 1;
    QString table;
    QString name;
    QString l1Short = QStringLiteral("CZ"), l2Short = QStringLiteral("EN");
    QString l1MenuCaption = QStringLiteral("Česky - anglicky"), l2MenuCaption = QStringLiteral("Anglicky - česky");
    int l1Keyboard = 1029, l2Keyboard = 1033;
    int lessons = 0; // records in lessons 1..lessons
    bool readOnly = false;
    std::array<int, 14> widths{200, 200, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80};
};

// Removes the shipped pairs from lnglist, so a test sees only its own.
void clearPairs(const QString& dbPath);
// Inserts the pair and creates its table; commits.
void addPair(TSLDatabase& db, const TestPair& pair);
// Same, on the database file at path.
void addPair(const QString& dbPath, const TestPair& pair);

// One statement on the file at path, committed.
void execOn(const QString& dbPath, const QString& sql);
// The first column of the first row of a query on the file, as bytes.
QByteArray queryOn(const QString& dbPath, const QString& sql);
// Every column of the settings row, as stored, for byte-for-byte comparison.
QByteArray langRowBytes(const QString& dbPath);
