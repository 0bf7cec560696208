#pragma once

#include <QObject>
#include <QString>

// Tells the keepers of what lives beside the database that a pair was deleted:
// a pair's clips are in the audio tree, which only the main window knows, while
// the deletion itself is a plain function on the database.
class PairDeletionNotice : public QObject {
    Q_OBJECT
public:
    static PairDeletionNotice& instance();
    // After the pair's row and table are gone for good.
    static void send(const QString& table) { emit instance().pairDeleted(table); }

signals:
    void pairDeleted(const QString& table);

private:
    PairDeletionNotice() = default;
};
