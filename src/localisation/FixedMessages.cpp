/*
 * Keeps one table of English messages with their slot keys and uses it in both directions.
 * fixedMessage() goes from key to English text, and localisedMessage() recognises that text at the
 * start of a message and replaces it. Messages are matched by wording alone, so a text raised
 * elsewhere must equal its table entry exactly.
 */
#include "FixedMessages.h"

#include <iterator>

namespace {

// The first match wins, so an entry that begins like a longer one must stand after it. Some texts
// end in a colon and a space, ready for a path to be appended.
const FixedMessage kMessages[] = {
    {"x_NoMicrophone", "No audio input device (microphone)."},
    {"x_InputNotOpened", "The audio input device cannot be opened."},
    {"x_NoSpeaker", "No audio output device."},
    {"x_OutputFormat", "The audio output device does not support the wave format."},
    {"x_OutputNotOpened", "The audio output device cannot be opened."},
    {"x_TemplateNotPcm", "The recording template is not a PCM wave file."},
    {"x_NoPackageDb", "Package database not found: "},
    {"x_MySQLNoPassword", "MySQL: no password given."},
    {"x_PrintNotStarted", "The print job could not be started"},
    {"x_DbMissing", "The database file was not found. Restore it from a backup, or run the program's set-up again to "
                    "install the shipped database: "},
    {"x_DbDamaged", "The database file is damaged or empty. Restore it from a backup, or delete it and run the "
                    "program's set-up again to install the shipped database: "},
    {"x_DbReadOnly",
     "The database file cannot be written. The program shows what it holds but stores nothing: no answers, counters or "
     "settings. To store your work, make the file writable and start the program again: "},
    {"x_DbFolderReadOnly",
     "The folder that holds the database cannot be written, and the database needs it to store changes safely. The "
     "program shows what the database holds but stores nothing: no answers, counters or settings. To store your work, "
     "make the folder writable and start the program again: "},
    {"x_LockFailed", "The program cannot start because it cannot lock its database against a second start. Check "
                     "that the data folder and the database file in it can be read: "},
    {"x_BackupNotWritten", "The daily backup could not be written; you can go on working: "},
    {"x_BackupNotRestored", "The backup could not be restored: "},
};

} // namespace

const FixedMessage* fixedMessagesBegin()
{
    return std::begin(kMessages);
}
// One past the last entry, for a half-open loop.
const FixedMessage* fixedMessagesEnd()
{
    return std::end(kMessages);
}

QString fixedMessage(const char* key)
{
    for (const FixedMessage& m : kMessages)
        if (qstrcmp(m.key, key) == 0)
            return QString::fromUtf8(m.english);
    return {};
}

QString localisedMessage(const QString& message, const std::function<QString(const QString& key)>& slotText)
{
    if (!slotText)
        return message;
    for (const FixedMessage& m : kMessages) {
        // Read as Latin-1 here but as UTF-8 in fixedMessage(); the two agree as long as the table
        // stays plain ASCII.
        const QString english = QString::fromLatin1(m.english);
        if (!message.startsWith(english))
            continue;
        const QString text = slotText(QLatin1String(m.key));
        // For "Package database not found: x.db" the first 28 characters are replaced and "x.db"
        // is kept. The slot's text must bring its own closing colon and space. An empty slot
        // leaves the English message whole.
        return text.isEmpty() ? message : text + message.mid(english.size());
    }
    return message;
}
