#include "ToneGenerator.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <atomic>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kVolume = 0.3;
// Short fades at both ends keep the tone from clicking.
constexpr int kFadeSamples = kSampleRate / 500;
// What the sidetone's output holds ahead: a key edge is heard this late.
// Much less and the sound system runs dry between two reads.
constexpr int kSidetoneBufferMs = 15;
// Silence after which the sidetone's output is given back.
constexpr int kSidetoneCloseMs = 3000;

QAudioFormat toneFormat()
{
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

QByteArray sineWave(int frequencyHz, int durationMs)
{
    const int samples = qMax(1, kSampleRate * durationMs / 1000);
    QByteArray pcm(samples * int(sizeof(qint16)), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < samples; ++i) {
        const double fade = qMin(1.0, double(qMin(i, samples - 1 - i)) / kFadeSamples);
        const double value = std::sin(2 * std::numbers::pi * frequencyHz * i / kSampleRate);
        out[i] = qint16(value * fade * kVolume * 32767);
    }
    return pcm;
}

} // namespace

// An endless sine the audio output pulls from. The level glides to its
// target over kFadeSamples, so key edges do not click, and the phase runs on
// across edges and pitch changes. The targets are atomics: the output may
// read from a thread of its own.
class SineSource : public QIODevice {
public:
    void setTarget(int frequencyHz, double level)
    {
        m_frequencyHz = frequencyHz;
        m_targetLevel = level;
    }
    // The pitch stays: the tone fades out rather than freezing mid-wave.
    void fadeOut() { m_targetLevel = 0; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 samples = maxSize / qint64(sizeof(qint16));
        auto *out = reinterpret_cast<qint16 *>(data);
        const double step = 2 * std::numbers::pi * m_frequencyHz.load() / kSampleRate;
        const double target = m_targetLevel.load();
        const double glide = 1.0 / kFadeSamples;
        for (qint64 i = 0; i < samples; ++i) {
            if (m_level < target)
                m_level = qMin(target, m_level + glide);
            else if (m_level > target)
                m_level = qMax(target, m_level - glide);
            out[i] = qint16(std::sin(m_phase) * m_level * 32767);
            m_phase += step;
            if (m_phase > 2 * std::numbers::pi)
                m_phase -= 2 * std::numbers::pi;
        }
        return samples * qint64(sizeof(qint16));
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::atomic<int> m_frequencyHz = 0;
    std::atomic<double> m_targetLevel = 0;
    double m_level = 0; // the reading thread's only
    double m_phase = 0;
};

ToneGenerator::ToneGenerator(QObject *parent) : QObject(parent)
{
    m_closeToneSink.setSingleShot(true);
    m_closeToneSink.setInterval(kSidetoneCloseMs);
    connect(&m_closeToneSink, &QTimer::timeout, this, [this] {
        if (m_toneSink)
            m_toneSink->stop();
    });
}

ToneGenerator::~ToneGenerator()
{
    // The outputs stop reading before the source they read from goes.
    m_toneSink.reset();
    m_sink.reset();
}

std::optional<QAudioDevice> ToneGenerator::outputDevice()
{
    if (m_noDevice)
        return std::nullopt;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(toneFormat())) {
        m_noDevice = true;
        return std::nullopt;
    }
    return device;
}

bool ToneGenerator::ensureSink()
{
    if (m_sink)
        return true;
    const auto device = outputDevice();
    if (!device)
        return false;
    m_sink = std::make_unique<QAudioSink>(*device, toneFormat());
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState)
            m_sink->stop();
    });
    return true;
}

bool ToneGenerator::ensureToneSink()
{
    if (m_toneSink)
        return true;
    const auto device = outputDevice();
    if (!device)
        return false;
    m_source = std::make_unique<SineSource>();
    m_source->open(QIODevice::ReadOnly);
    m_toneSink = std::make_unique<QAudioSink>(*device, toneFormat());
    m_toneSink->setBufferSize(kSampleRate * kSidetoneBufferMs / 1000 * int(sizeof(qint16)));
    return true;
}

void ToneGenerator::play(int frequencyHz, int durationMs)
{
    if (frequencyHz <= 0 || durationMs <= 0 || !ensureSink())
        return;
    m_sink->stop();
    m_buffer.close();
    m_buffer.setData(sineWave(frequencyHz, durationMs));
    m_buffer.open(QIODevice::ReadOnly);
    m_sink->start(&m_buffer);
}

void ToneGenerator::startTone(int frequencyHz, int volumePercent)
{
    if (frequencyHz <= 0 || !ensureToneSink())
        return;
    m_closeToneSink.stop();
    m_source->setTarget(frequencyHz, qBound(0, volumePercent, 100) / 100.0 * 0.9);
    if (m_toneSink->state() == QAudio::StoppedState)
        m_toneSink->start(m_source.get());
}

void ToneGenerator::stopTone()
{
    if (!m_toneSink)
        return;
    m_source->fadeOut();
    m_closeToneSink.start();
}
