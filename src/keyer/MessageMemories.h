#pragma once

#include <QString>

#include <array>

// The ten Morse message memories the function keys send.
class MessageMemories {
public:
    static constexpr int kCount = 10;

    // Memory n (1..10), in upper case as it is sent; empty outside the range.
    QString memory(int n) const;
    const QString &text(int n) const { return m_texts.at(size_t(n - 1)); }
    void setText(int n, const QString &text) { m_texts.at(size_t(n - 1)) = text; }

private:
    std::array<QString, kCount> m_texts;
};
