#pragma once

#include "platform/UserDialogs.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Remembers what the logic showed, in order, for the tests to check.
class RecordingDialogs : public UserDialogs {
public:
    void message(const QString &text) override { messages << text; }
    void error(const QString &text) override { errors << text; }
    void beep(int frequencyHz, int durationMs) override { beeps.emplace_back(frequencyHz, durationMs); }
    void setStatusLine(const QString &text) override { statusLine = text; }
    void setCountryDisplay(const QString &text) override { countryDisplay = text; }

    QStringList messages;
    QStringList errors;
    std::vector<std::pair<int, int>> beeps;
    QString statusLine;
    QString countryDisplay;
};
