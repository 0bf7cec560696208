/*
 * Checks the password that guards the counter reset, and the reset itself as a sequence of states.
 * start asks a question and moves from Locked to AskingPassword, setTyped and unlock lead to
 * Unlocked, and only there do resetRight and resetWrong clear anything. Which column and which
 * records they clear follows from the settings at the time of the call. Each question takes its
 * reply from answers, so the tests set that list just before the step that asks.
 */
#include "RecordsFixture.h"

#include <QSettings>
#include <QTemporaryDir>

TEST(ResetPasswordTest, DefaultMatchesExactlyAndStoresOnlyAHash)
{
    const ResetPassword p = ResetPassword::installationDefault();
    EXPECT_TRUE(p.matches(QStringLiteral("pondrimu")));
    // Case, a trailing blank, a missing last letter and an empty text each count as wrong.
    for (const char* wrong : {"PONDRIMU", "Pondrimu", "pondrimu ", "", "pondrim"})
        EXPECT_FALSE(p.matches(QLatin1String(wrong))) << wrong;

    QTemporaryDir dir;
    QSettings stored(dir.filePath("install.ini"), QSettings::IniFormat);
    // Nothing has been stored yet, so the default applies.
    EXPECT_TRUE(ResetPassword::fromSettings(stored).matches(QStringLiteral("pondrimu")));
    ResetPassword::store(stored, QStringLiteral("Geheim"));
    // Writes the settings to disk, since the file itself is read next.
    stored.sync();
    // Reads the raw file instead of asking QSettings, so the plain text would be found under any
    // key.
    const QString file = QString::fromUtf8([&] {
        QFile f(dir.filePath("install.ini"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    EXPECT_FALSE(file.contains(QStringLiteral("Geheim")));
    const ResetPassword loaded = ResetPassword::fromSettings(stored);
    EXPECT_TRUE(loaded.matches(QStringLiteral("Geheim")));
    EXPECT_FALSE(loaded.matches(QStringLiteral("pondrimu")));
}

class CounterResetTest : public RecordsFixture {
protected:
    void unlock()
    {
        // Replaces whatever replies were left over; the single Yes is for the question start asks.
        answers = {true};
        reset->start();
        reset->setTyped(QStringLiteral("pondrimu"));
        ASSERT_TRUE(reset->unlock());
    }
    qint64 sum(const QString& column) { return number(QStringLiteral("SELECT sum(%1) FROM tst").arg(column)); }
};

TEST_F(CounterResetTest, WrongPasswordNeverUnlocks)
{
    openPair();
    answers = {false};
    reset->start();
    EXPECT_EQ(reset->state(), CounterReset::State::Locked);

    answers = {true};
    reset->start();
    EXPECT_EQ(reset->state(), CounterReset::State::AskingPassword);
    reset->setTyped(QStringLiteral("PONDRIMU"));
    // This reply goes to the question unlock asks after a wrong password: Yes stays at
    // AskingPassword, No goes back to Locked and empties the typed text.
    answers = {true}; // try again
    EXPECT_FALSE(reset->unlock());
    EXPECT_EQ(reset->state(), CounterReset::State::AskingPassword);
    EXPECT_EQ(questions.last(), defaultRecordsLabel("x_Pswerr"));
    EXPECT_FALSE(reset->resetRight());

    answers = {false}; // give up
    EXPECT_FALSE(reset->unlock());
    EXPECT_EQ(reset->state(), CounterReset::State::Locked);
    EXPECT_TRUE(reset->typed().isEmpty());
}

TEST_F(CounterResetTest, ClearsOneColumnForTheSelectedLessonAndTopic)
{
    openPair();
    // (lesson, topic) of records 1..4; every counter starts at 3.
    const int scope[][2] = {{4, 1}, {4, 2}, {3, 1}, {4, 1}};
    for (int id = 1; id <= 4; ++id) {
        addRecord(id, "a", "b", scope[id - 1][0], scope[id - 1][1]);
        for (const QString& c : PairStatements::pairColumns())
            if (c.startsWith("GoodAns") || c.startsWith("BadAns"))
                setColumn(id, c, 3);
    }
    // These settings pick the column BadAnsQSF or GoodAnsQSF and limit the reset to lesson 4 and
    // topic 1. That fits records 1 and 4; record 2 has another topic and record 3 another lesson.
    settings->setWhoq(1);
    settings->setDirectionq(1);
    settings->setCless(1);
    settings->setClesson(4);
    settings->setTypeqq(1);
    unlock();
    reset->userCaption = [] { return QStringLiteral("Eva"); };
    reset->directionCaption = [] { return QStringLiteral("P-L; Zprava doleva"); };

    answers = {false};
    EXPECT_FALSE(reset->resetWrong());
    // Four records of 3 each: the declined question changed nothing and did not lock either.
    EXPECT_EQ(sum("BadAnsQSF"), 12);
    EXPECT_EQ(reset->state(), CounterReset::State::Unlocked);
    const QString sep = ", ";
    EXPECT_EQ(questions.last(), defaultRecordsLabel("x_FNCC") + " \"Eva\"" + sep + "P-L; Zprava doleva" + sep +
                                    defaultRecordsLabel("x_Bads") + sep + defaultRecordsLabel("x_L") + " 4" + sep +
                                    defaultRecordsLabel("x_Wordsx") + ". " + defaultRecordsLabel("x_REALLY"));

    int refreshes = 0;
    QObject::connect(reset.get(), &CounterReset::statusRefreshAll, [&refreshes] { ++refreshes; });
    answers = {true};
    EXPECT_TRUE(reset->resetWrong());
    EXPECT_EQ(refreshes, 1);
    for (int id = 1; id <= 4; ++id) {
        const bool inScope = id == 1 || id == 4;
        EXPECT_EQ(stored(id, "BadAnsQSF"), inScope ? "0" : "3") << "record " << id;
    }
    // Neighbouring columns must keep their 12: the same direction for right answers, and other
    // users or directions.
    for (const char* other : {"BadAnsQS", "GoodAnsQSF", "BadAnsWAF", "GoodAnsWA"})
        EXPECT_EQ(sum(QLatin1String(other)), 12) << other;
    // Still unlocked after a reset.
    EXPECT_EQ(reset->state(), CounterReset::State::Unlocked);

    // Zero for lesson and topic lifts both limits, and whoq and directionq at 0 move the reset to
    // GoodAnsWA. All four records are cleared, so the sum falls from 12 to 0.
    settings->setCless(0);
    settings->setTypeqq(0);
    settings->setWhoq(0);
    settings->setDirectionq(0);
    answers = {true};
    EXPECT_TRUE(reset->resetRight());
    EXPECT_EQ(sum("GoodAnsWA"), 0);
    EXPECT_TRUE(questions.last().contains(defaultRecordsLabel("x_AllLessons") + sep + defaultRecordsLabel("x_ALLT")));

    reset->lock();
    EXPECT_EQ(reset->state(), CounterReset::State::Locked);
    // Once locked, the reset is refused although the settings are unchanged.
    EXPECT_FALSE(reset->resetRight());
}

// Resetting counters keeps what was answered: the history and the schedule stay.
TEST_F(CounterResetTest, ResetKeepsTheAnswerHistory)
{
    openPair();
    addRecord(1, "a", "b");
    // A count other than 0, so that the sum of 0 below shows the reset really ran.
    setColumn(1, QStringLiteral("GoodAnsWA"), 4);
    addReviewRows(1);
    unlock();
    answers = {true};
    ASSERT_TRUE(reset->resetRight());
    EXPECT_EQ(sum("GoodAnsWA"), 0);
    // One schedule row and one history row, as addReviewRows left them.
    EXPECT_EQ(reviewRows(1), 2);
}
