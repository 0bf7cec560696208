#pragma once

#include <QString>
#include <functional>

// Messages that lower layers raise in fixed English (audio devices, set-up
// packages, the MySQL link, printing) are shown in the program language: each has a text
// slot, and a message that starts with the English text is shown with the
// slot's text in its place, followed by what came after (a path, for instance).
// A message without a slot is shown as it stands.
QString localisedMessage(const QString& message, const std::function<QString(const QString& key)>& slotText);

// The English text of the message with this slot key; empty for an unknown key.
QString fixedMessage(const char* key);

// The slot key and English text of each such message, for tests.
struct FixedMessage {
    const char* key;
    const char* english;
};
const FixedMessage* fixedMessagesBegin();
const FixedMessage* fixedMessagesEnd();
