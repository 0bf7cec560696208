// Messages raised in fixed English are shown in the program language.
#include "localisation/FixedMessages.h"
#include "localisation/ProgramLanguage.h"
#include "storage/SLDB.h"
#include "support/TempInstall.h"

#include <gtest/gtest.h>

TEST(FixedMessages, AKnownMessageTakesItsSlotTextAndKeepsWhatFollows)
{
    const auto german = [](const QString& key) {
        return key == QLatin1String("x_NoPackageDb") ? QStringLiteral("Paketdatenbank nicht gefunden: ") : QString();
    };
    const struct {
        const char* shown;
        const char* expected;
    } cases[] = {
        {"Package database not found: /home/a/b.db", "Paketdatenbank nicht gefunden: /home/a/b.db"},
        // A slot without a text leaves the message as it is.
        {"No audio output device.", "No audio output device."},
        {"SQLite_Exec error. 13 database or disk is full", "SQLite_Exec error. 13 database or disk is full"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localisedMessage(QString::fromUtf8(c.shown), german), QString::fromUtf8(c.expected)) << c.shown;
    EXPECT_EQ(localisedMessage(QStringLiteral("No audio output device."), {}),
              QStringLiteral("No audio output device."));
}

// The English table holds each message exactly as the lower layers raise it, so
// an English learner sees the same words and every other language has a slot.
TEST(FixedMessages, EveryMessageHasItsSlotInEveryTable)
{
    TempInstall install;
    TSLDatabase db;
    db.DBName = install.dbPath();
    db.Open();
    ProgramLanguage english(db);
    english.APPLNGCHNG(1, nullptr);
    ProgramLanguage czech(db);
    czech.APPLNGCHNG(8, nullptr);
    for (const FixedMessage* m = fixedMessagesBegin(); m != fixedMessagesEnd(); ++m) {
        EXPECT_EQ(english.text(QLatin1String(m->key)), QLatin1String(m->english)) << m->key;
        EXPECT_FALSE(czech.text(QLatin1String(m->key)).isEmpty()) << m->key;
        EXPECT_NE(czech.text(QLatin1String(m->key)), QLatin1String(m->english)) << m->key;
    }
}
