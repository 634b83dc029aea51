#pragma once

#include <QObject>
#include <QString>

// A keying output that is given text. It lives on the window's thread and
// talks to its device with Qt's asynchronous I/O only, so that nothing here
// ever waits. The keyer hands it a word at a time, shortly before the word is
// due, so the device always has the next one and never much more: Escape,
// Insert and speed changes take effect at the next word at the latest.
class CwOutput : public QObject {
    Q_OBJECT
public:
    explicit CwOutput(const QString &name, QObject *parent = nullptr) : QObject(parent), m_name(name) {}

    // The output as the operator chose it, for messages: "cwdaemon".
    const QString &name() const { return m_name; }

    // Reaches the device; failures come through failed().
    virtual void open() = 0;
    // Stops what the device is keying and lets it go: the transmitter is left
    // unkeyed.
    virtual void close() = 0;
    // Text to key after what was sent before: upper-case letters, digits,
    // the signs + , . / = ? and spaces only.
    virtual void send(const QString &text) = 0;
    // Escape: the device stops at once and forgets what it was given.
    virtual void abort() = 0;
    // As the interface window sets them: 5..50 wpm, weight 1..10 (5 plain).
    // Taken at once, in the middle of a message when the device allows it.
    virtual void setSpeed(int wpm, int weight) = 0;
    // True when the device says by itself that it has keyed everything
    // (ended()); otherwise the keyer counts the time the text takes.
    virtual bool reportsEnd() const = 0;

signals:
    // Everything sent has been keyed, as the device says.
    void ended();
    // The device answered as it should: a failure said before is over.
    void working();
    // The output cannot key; `reason` says why in French, naming the output.
    void failed(const QString &reason);
    // Something the operator should know, said once; the keying goes on.
    void warned(const QString &reason);
    // The operator took over with the paddle: what was waiting is dropped.
    void interrupted();

private:
    QString m_name;
};

// A device that should say when it is done stayed silent.
inline const QString kOutputSilent =
    QStringLiteral("Sortie CW %1 : pas de fin de message annoncée, la sortie ne répond plus");
