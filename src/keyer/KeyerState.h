#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

// The message still to send. The log's keys edit it on the window's thread
// while the keying thread takes characters off its front, so every access
// goes through one lock. It reads like a QString for the keys.
class CwMessageText {
public:
    CwMessageText &operator=(const QString &text)
    {
        std::lock_guard lock(m_mutex);
        m_text = text;
        ++m_replacements;
        return *this;
    }
    CwMessageText &operator+=(const QString &text)
    {
        std::lock_guard lock(m_mutex);
        m_text += text;
        return *this;
    }
    void clear() { *this = QString(); }

    QString text() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }
    operator QString() const { return text(); }
    bool isEmpty() const { return text().isEmpty(); }
    QString trimmed() const { return text().trimmed(); }
    friend bool operator==(const CwMessageText &a, const QString &b) { return a.text() == b; }

    // Runs `edit` on the text under the lock. `replacements` counts the
    // assignments and clears: the keyer drops the character it just keyed
    // only when nobody replaced the text meanwhile (Insert, "+", Escape).
    template <typename Edit>
    auto locked(Edit edit)
    {
        std::lock_guard lock(m_mutex);
        return edit(m_text, m_replacements);
    }

private:
    mutable std::mutex m_mutex;
    QString m_text;
    std::uint64_t m_replacements = 0;
};

// What the keys of the log and the Morse keyer share while a message goes out.
struct KeyerState {
    CwMessageText CwMessageBuffer;        // the text still to send; keys add to it or replace it
    std::atomic<bool> KeyerAbort = false; // Escape: stop at the next character
    QString KeyerDisplayText;             // the text shown while it is sent (window thread only)
};
