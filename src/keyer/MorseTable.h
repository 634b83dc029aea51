#pragma once

#include <QChar>
#include <QString>

// International Morse, "P" a dot and "T" a dash; the space is the marker "E",
// a word gap that keys nothing.
//
// Calls, names and member numbers reach the keyer as typed, so a character
// is first brought to what can be keyed: a lower-case letter as its upper
// case, an accented letter as its base letter (a first name such as "Hélène"
// from $NAME). Anything else has no pattern and keys nothing at all; it
// never repeats the character before it.
QString MorsePatternOf(QChar ch);

// The character that MorsePatternOf keys for `ch`, or a null QChar.
QChar KeyableCharacter(QChar ch);
