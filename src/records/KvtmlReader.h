#pragma once

#include "DelimitedReader.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// A KVTML 2 vocabulary document read as a table: for each language identifier
// (in the order of their ids) a column of its texts and one of its comments,
// then a column of lesson numbers. The lesson containers are numbered 1..N in
// document order, nested ones included; an entry in no lesson has none.
struct KvtmlTable {
    QStringList columns;
    // One row per entry, in document order, with the line its element begins on.
    std::vector<SourceRow> rows;
    // The line where the document stops being well-formed KVTML 2; 0 when it is.
    int errorLine = 0;
};

KvtmlTable readKvtml(const QByteArray& bytes);

// Whether bytes begin, past a byte-order mark and blanks, like an XML document.
bool looksLikeXml(const QByteArray& bytes);
