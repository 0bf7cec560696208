#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class TddgWaveFile;

// Layout of a scrambled clip (".awf"): the first and the last block stay plain
// (the first holds the whole wave header, so the file still parses); every other
// block has its halves exchanged and each byte rotated right.
constexpr int AwfBlockLength = 4096; // even, and far larger than any clip's wave header
constexpr int AwfRotation = 3;       // bits, 1..7

quint8 RotLeft(quint8 value, int count);
quint8 RotRight(quint8 value, int count);

QByteArray unscrambleImage(const QByteArray& scrambled);
// The inverse, for preparing audio material.
QByteArray scrambleImage(const QByteArray& plain);

// Reads a scrambled clip file half a block at a time and returns the plain wave image.
// Throws EWaveStreamError("Can't open file stream.") when the file cannot be read.
QByteArray Unscramble(const QString& fileName);

// Unscrambles a clip into the shared player and plays it: mode 0 starts it; mode 1
// makes the clip that is played next wait until this one has ended.
void DecryptAndPlay(TddgWaveFile& player, const QString& fileName, int mode);
