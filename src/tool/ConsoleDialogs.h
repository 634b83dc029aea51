#pragma once

#include "platform/UserDialogs.h"

#include <QTextStream>

// A command-line program has no status line and no speaker: errors and
// messages go to standard error, the rest is dropped.
class ConsoleDialogs : public UserDialogs {
public:
    explicit ConsoleDialogs(QTextStream &err) : m_err(err) {}

    void message(const QString &text) override;
    void information(const QString &text) override { message(text); }
    void error(const QString &text) override;
    bool askOkCancel(const QString &) override { return false; }
    bool askYesNo(const QString &) override { return false; }
    QString chooseNewFile(const QString &, const QString &, const QString &) override { return {}; }
    void beep(int, int) override {}
    QString chooseExistingFile(const QString &, const QString &, const QString &) override { return {}; }
    void setStatusLine(const QString &) override {}
    void setCountryDisplay(const QString &) override {}
    void setKeyerDisplay(const QString &) override {}

    bool hadError() const { return m_hadError; }

private:
    QTextStream &m_err;
    bool m_hadError = false;
};
