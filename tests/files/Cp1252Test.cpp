/*
 * Checks the cp1252 conversion in both directions, over all 256 byte values and on sample letters.
 */
#include "files/Cp1252.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

TEST(Cp1252, RoundTripsEveryByte)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    EXPECT_EQ(Cp1252::encode(Cp1252::decode(all)), all);
}

TEST(Cp1252, MapsTheWesternEuropeanLetters)
{
    EXPECT_EQ(Cp1252::decode("Pr\xE9nom \x80 \x9C"), QStringLiteral("Prénom € œ"));
    // Ω has no place in cp1252 and is written as a question mark.
    EXPECT_EQ(Cp1252::encode(QStringLiteral("Hélène € Ω")), QByteArray("H\xE9l\xE8ne \x80 ?"));
}
