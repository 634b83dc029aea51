/*
 * Checks the character-to-Morse lookup against a fixed table, then that an unknown character
 * yields nothing even straight after a known one.
 */
#include "keyer/MorseTable.h"

#include <gtest/gtest.h>

namespace {

TEST(MorseTable, WhatEachCharacterKeys)
{
    const struct {
        char16_t ch;
        // P is a dot and T a dash, so V is PPPT; a space gives the marker E, and é gives plain E's
        // single P.
        const char *pattern;
    } cases[] = {
        {u'V', "PPPT"},   {u'0', "TTTTT"}, {u'?', "PPTTPP"}, {u'/', "TPPTP"}, {u'+', "PTPTP"},
        {u' ', "E"},      {u'v', "PPPT"},  {u'z', "TTPP"},   {u'é', "P"},     {u'È', "P"},
        {u'ç', "TPTP"},   {u'ñ', "TP"},    {u'ü', "PPT"},    {u'à', "PT"},    {u'!', ""},
        {u'$', ""},       {u'"', ""},      {u'-', ""},       {u'\t', ""},     {u'ß', ""},
        {u'œ', ""},       {u'€', ""},      {u'\0', ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MorsePatternOf(QChar(c.ch)), QString::fromLatin1(c.pattern)) << int(c.ch);
}

// A character without a pattern keys nothing, whatever was keyed before it.
TEST(MorseTable, UnknownCharacterDoesNotRepeatThePreviousOne)
{
    // K goes first so that a leftover pattern would show up in the next check.
    EXPECT_EQ(MorsePatternOf(u'K'), QStringLiteral("TPT"));
    EXPECT_TRUE(MorsePatternOf(u'!').isEmpty());
    EXPECT_TRUE(KeyableCharacter(u'!').isNull());
}

} // namespace
