#include "ToneGenerator.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <cmath>
#include <numbers>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kVolume = 0.3;
// Short fades at both ends keep the tone from clicking.
constexpr int kFadeSamples = kSampleRate / 500;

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

}

ToneGenerator::ToneGenerator(QObject *parent) : QObject(parent) {}

ToneGenerator::~ToneGenerator() = default;

bool ToneGenerator::ensureSink()
{
    if (m_sink)
        return true;
    if (m_noDevice)
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(toneFormat())) {
        m_noDevice = true;
        return false;
    }
    m_sink = std::make_unique<QAudioSink>(device, toneFormat());
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState)
            m_sink->stop();
    });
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
