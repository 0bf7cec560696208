#pragma once

#include "SpeechEngine.h"

#include <QString>
#include <QStringList>

// Which voice speaks a side of a pair: the language tags its keyboard locale
// identifier stands for (most specific first), else those of its language name
// (an English or native name such as "German" or "Deutsch", or a language code).
QStringList speechLanguagesFor(int keyboardLocaleId, const QString& languageName);

// The identifier of the voice for the first of the tags that some voice speaks; a
// tag with a region ("en-gb") falls back to its language ("en") before the next
// tag is tried. Of several voices, the one the language fits best. Empty: no voice.
QString chooseVoice(const QList<SpeechVoice>& voices, const QStringList& tags);
