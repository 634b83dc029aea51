/*
 * Replaces windows by lists and scripted answers, so logic that would wait for a user runs
 * straight through. Calls append to the lists, questions return whatever the test has set
 * beforehand, and the three display texts are overwritten.
 */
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
    void information(const QString &text) override { informations << text; }
    void error(const QString &text) override { errors << text; }
    // Recorded in both lists, so a check on `errors` covers these too, while `asideErrors` tells
    // them apart.
    void errorAside(const QString &text) override
    {
        errors << text;
        asideErrors << text;
    }
    bool askOkCancel(const QString &text) override
    {
        questions << text;
        return answerOk;
    }
    bool askYesNo(const QString &text) override
    {
        questions << text;
        return answerYes;
    }
    void beep(int frequencyHz, int durationMs) override { beeps.emplace_back(frequencyHz, durationMs); }
    // Both file choosers log to the same folder list, in call order, and ignore their first two
    // arguments.
    QString chooseNewFile(const QString &, const QString &, const QString &folder) override
    {
        fileDialogFolders << folder;
        return newFile;
    }
    QString chooseExistingFile(const QString &, const QString &, const QString &folder) override
    {
        fileDialogFolders << folder;
        return chosenFile;
    }
    // Displays keep just the latest text; earlier ones cannot be checked afterwards.
    void setStatusLine(const QString &text) override { statusLine = text; }
    void setCountryDisplay(const QString &text) override { countryDisplay = text; }
    void setKeyerDisplay(const QString &text) override { keyerDisplay = text; }

    // Scripted answers.
    bool answerOk = true;
    // Unless a test changes the answers, OK/Cancel questions are accepted and yes/no questions
    // refused.
    bool answerYes = false;
    QString chosenFile;
    QString newFile;

    QStringList messages;
    QStringList informations;
    QStringList errors;
    QStringList asideErrors; // also in `errors`
    QStringList questions;
    QStringList fileDialogFolders;
    // Pairs of frequency in Hz and duration in ms, in the order played.
    std::vector<std::pair<int, int>> beeps;
    QString statusLine;
    QString countryDisplay;
    QString keyerDisplay;
};
