#pragma once

#include <QAudioDevice>
#include <QBuffer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QAudioSink;
class SineSource;

// Sine tones on the default audio output, without blocking; where no audio
// device exists everything stays silent.
//
// play() is a beep of a fixed length. startTone()/stopTone() are the keyer's
// sidetone: a tone for as long as the key is down. Call them from the UI
// thread at every key edge; they only change what the running stream plays,
// so they cost nothing noticeable. The sidetone has its own output, kept
// open between elements (reopening one per element would be late and
// clicky) and closed after a few seconds of silence.
class ToneGenerator : public QObject {
    Q_OBJECT
public:
    explicit ToneGenerator(QObject *parent = nullptr);
    ~ToneGenerator() override;

    void play(int frequencyHz, int durationMs);

    // volumePercent 0..100. A second startTone changes pitch and level.
    void startTone(int frequencyHz, int volumePercent);
    void stopTone();

private:
    // The default output, or nothing (and never again) where there is none.
    std::optional<QAudioDevice> outputDevice();
    bool ensureSink();
    bool ensureToneSink();

    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    bool m_noDevice = false;

    std::unique_ptr<SineSource> m_source;
    std::unique_ptr<QAudioSink> m_toneSink;
    QTimer m_closeToneSink;
};
