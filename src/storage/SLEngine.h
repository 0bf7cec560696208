#pragma once

#include <QString>

// Binds the SQLite library for the whole process. SQLite 3 is linked at build
// time, so binding means checking that the library answers; the name is kept for
// the messages of the layer.
class TSLEngine {
public:
    explicit TSLEngine(QString libraryName = QStringLiteral("libsqlite3"));

    // The process-wide engine, created on first use.
    static TSLEngine& instance();

    const QString& libraryName() const { return libraryName_; }
    bool connected() const { return connected_; }
    QString libVersion() const;

private:
    QString libraryName_;
    bool connected_ = false;
};
