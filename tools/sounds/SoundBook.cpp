#include "tools/sounds/SoundBook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Tools::SoundBook {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// xorshift32: the same numbers on every machine.
class Noise {
public:
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 4294967295.0 * 2.0 - 1.0;
    }

private:
    std::uint32_t m_state = 0x2545F491u;
};

std::vector<double> Silence(double seconds) { return std::vector<double>(static_cast<std::size_t>(seconds * kFrequency), 0.0); }

double Seconds(std::size_t i) { return static_cast<double>(i) / kFrequency; }

// Fades in over `in` seconds and out over `out` seconds.
void Edges(std::vector<double>& wave, double in, double out) {
    const double length = Seconds(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = Seconds(i);
        wave[i] *= std::clamp(std::min(t / in, (length - t) / out), 0.0, 1.0);
    }
}

// A struck tone at `start`: a few partials, a quick attack and an exponential decay.
void Bell(std::vector<double>& wave, double start, double frequency, double decay, double gain, double bright = 0.3) {
    const auto first = static_cast<std::size_t>(start * kFrequency);
    for (std::size_t i = first; i < wave.size(); ++i) {
        const double t = Seconds(i - first);
        const double envelope = std::min(t / 0.004, 1.0) * std::exp(-t / decay);
        if (envelope < 1e-4 && t > 0.01) break;
        const double tone = std::sin(kTau * frequency * t) + bright * std::sin(kTau * 2.0 * frequency * t) +
                            bright * 0.5 * std::sin(kTau * 3.01 * frequency * t);
        wave[i] += gain * envelope * tone;
    }
}

// Noise through a two-pole resonant filter (centre and width in Hz), scaled by `gain`.
std::vector<double> FilteredNoise(double seconds, double centre, double width, double gain, Noise& noise) {
    std::vector<double> wave = Silence(seconds);
    const double r = std::exp(-std::numbers::pi * width / kFrequency);
    const double a1 = -2.0 * r * std::cos(kTau * centre / kFrequency);
    const double a2 = r * r;
    double y1 = 0.0, y2 = 0.0;
    for (double& s : wave) {
        const double y = (1.0 - r) * noise.Next() - a1 * y1 - a2 * y2;
        y2 = y1;
        y1 = y;
        s = gain * y;
    }
    return wave;
}

Engine::AudioSamples ToSamples(const std::vector<double>& wave) {
    Engine::AudioSamples out;
    out.frequency = kFrequency;
    out.channels = 1;
    out.samples.reserve(wave.size());
    for (double s : wave) out.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    return out;
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace

Engine::AudioSamples Pour() {
    Noise noise;
    std::vector<double> wave = FilteredNoise(0.5, 2400.0, 1800.0, 2.2, noise);
    // Grains: the hiss rises and falls with the sand.
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] *= 0.75 + 0.25 * std::sin(kTau * 9.0 * Seconds(i));
    Edges(wave, 0.08, 0.15);
    return ToSamples(wave);
}

Engine::AudioSamples Scratch() {
    Noise noise;
    std::vector<double> wave = FilteredNoise(0.3, 4200.0, 2500.0, 2.6, noise);
    // Strokes: bursts eleven times a second.
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double phase = std::fmod(Seconds(i) * 11.0, 1.0);
        wave[i] *= 0.35 + 0.65 * std::exp(-phase * 5.0);
    }
    Edges(wave, 0.03, 0.08);
    return ToSamples(wave);
}

Engine::AudioSamples Praise() {
    std::vector<double> wave = Silence(0.9);
    const int notes[] = {3, 7, 10};  // C5 E5 G5
    for (int k = 0; k < 3; ++k) Bell(wave, 0.09 * k, Note(notes[k]), 0.22, 0.28);
    return ToSamples(wave);
}

Engine::AudioSamples Coins() {
    std::vector<double> wave = Silence(0.7);
    Bell(wave, 0.0, Note(14), 0.12, 0.3, 0.6);   // B5
    Bell(wave, 0.08, Note(19), 0.25, 0.3, 0.6);  // E6
    return ToSamples(wave);
}

Engine::AudioSamples LevelEnd() {
    std::vector<double> wave = Silence(1.6);
    const int notes[] = {-9, -5, -2, 3};  // C4 E4 G4 C5
    for (int k = 0; k < 4; ++k) Bell(wave, 0.14 * k, Note(notes[k]), k == 3 ? 0.45 : 0.18, 0.25);
    Bell(wave, 0.42, Note(-9), 0.45, 0.12);
    return ToSamples(wave);
}

Engine::AudioSamples Music() {
    // Four bars of one second over A minor, F, C, G: a soft pad and a plucked line, every note
    // ended before the loop comes round so its seam is silent-free and click-free.
    std::vector<double> wave = Silence(4.0);
    const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-14, -10, -7}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int voice = 0; voice < 3; ++voice) {
            const double frequency = Note(chords[bar][voice]);
            const auto first = static_cast<std::size_t>(bar * kFrequency);
            for (std::size_t i = 0; i < static_cast<std::size_t>(kFrequency); ++i) {
                const double t = Seconds(i);
                const double envelope = std::min({t / 0.25, 1.0, (1.0 - t) / 0.25});
                wave[first + i] += 0.07 * envelope * (std::sin(kTau * frequency * t) + 0.2 * std::sin(kTau * 2.0 * frequency * t));
            }
        }
    }
    const int line[8] = {3, 7, 5, 3, 0, 3, 2, -2};
    for (int k = 0; k < 8; ++k) Bell(wave, 0.5 * k, Note(line[k]), 0.09, 0.12);
    Edges(wave, 0.002, 0.01);
    return ToSamples(wave);
}

}  // namespace Tools::SoundBook
