#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <variant>

// A value bound to a "?" placeholder of a statement. Text values are the bytes
// the database stores (already encoded by the caller), never spliced into SQL.
struct SLValue {
    std::variant<std::nullptr_t, qint64, double, QByteArray> v;

    SLValue() : v(nullptr) {}
    SLValue(std::nullptr_t) : v(nullptr) {}
    SLValue(int i) : v(qint64(i)) {}
    SLValue(qint64 i) : v(i) {}
    SLValue(double d) : v(d) {}
    SLValue(const QByteArray& b) : v(b) {}
    SLValue(const char* s) : v(QByteArray(s)) {}
    // A QString is stored as Latin-1 bytes: callers pass texts already encoded
    // (character references or the 8-bit code page), so every char is one byte.
    explicit SLValue(const QString& s) : v(s.toLatin1()) {}
};

using SLParams = QList<SLValue>;
