#pragma once

#include <QString>

#include <array>

// Column indexes of the log grid; every part of the program addresses cells
// by these.
enum LogColumn : int {
    ColDate = 0,
    ColTime = 1,
    ColBand = 2,
    ColNr = 3,
    ColCall = 4,
    ColMember = 5,
    ColRstReceived = 6,
    ColRstSent = 7,
    ColPoints = 8,
    ColMultiplier = 9,
    ColFirstName = 10,
};

inline constexpr int kLogColumnCount = 11;

// Header texts as the operator sees them, spaces included.
inline const std::array<QString, kLogColumnCount> &logHeaderTexts()
{
    static const std::array<QString, kLogColumnCount> texts = {
        QStringLiteral("     Date "),
        QStringLiteral("  Heure"),
        QStringLiteral("   Bde"),
        QStringLiteral("     Nr"),
        QStringLiteral("      Indicatif "),
        QStringLiteral("  n°ZVK"),
        QStringLiteral("  RSTr"),
        QStringLiteral("  RSTs"),
        QStringLiteral("   Pts"),
        QStringLiteral("      Mul"),
        QStringLiteral("      Prénom"),
    };
    return texts;
}

// Default widths in pixels, replaced by the configuration file at start.
inline constexpr std::array<int, kLogColumnCount> kLogColumnWidths = {
    95, 60, 54, 33, 116, 51, 40, 32, 108, 131, 80};

inline const QString kDefaultRst = QStringLiteral("599");
