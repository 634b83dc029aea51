#pragma once

#include <QBuffer>
#include <QObject>

#include <memory>

class QAudioSink;

// Plays a sine tone of a given frequency and duration on the default audio
// output, without blocking. Where no audio device exists it stays silent.
class ToneGenerator : public QObject {
    Q_OBJECT
public:
    explicit ToneGenerator(QObject *parent = nullptr);
    ~ToneGenerator() override;

    void play(int frequencyHz, int durationMs);

private:
    bool ensureSink();

    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    bool m_noDevice = false;
};
