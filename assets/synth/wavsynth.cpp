// Writes the shooting game's four sound effects as wave files:
//   wavsynth <folder>   ->  shot.wav chick.wav duck.wav break.wav
// 16-bit PCM, mono, 22050 Hz, each under a second. Every sound is made from
// scratch here (noise, sines and formant-weighted harmonics) with a fixed seed,
// so the same build always writes the very same files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// Small deterministic generator (xorshift64*); std::rand differs between libraries.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    double uniform() // [0, 1)
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 2685821657736338717ULL) >> 11) *
               (1.0 / 9007199254740992.0);
    }
    double white() { return 2.0 * uniform() - 1.0; }

  private:
    std::uint64_t state_;
};

int samplesFor(double seconds) {
    return static_cast<int>(seconds * kRate);
}

// One-pole low-pass; cutoff in Hz.
class LowPass {
  public:
    explicit LowPass(double cutoff) : a_(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)) {}
    double operator()(double x) { return y_ += a_ * (x - y_); }

  private:
    double a_;
    double y_ = 0.0;
};

// Two-pole resonator (band-pass) used for glass ringing and formants.
class Resonator {
  public:
    Resonator(double freq, double bandwidth) {
        const double r = std::exp(-kPi * bandwidth / kRate);
        b1_ = 2.0 * r * std::cos(2.0 * kPi * freq / kRate);
        b2_ = -r * r;
        gain_ = 1.0 - r;
    }
    double operator()(double x) {
        const double y = gain_ * x + b1_ * y1_ + b2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b1_ = 0, b2_ = 0, gain_ = 0, y1_ = 0, y2_ = 0;
};

// Peak-normalises to 90 % of full scale and fades the last few milliseconds,
// so no file ends on a click.
void finish(Samples& s) {
    double peak = 0.0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    if (peak > 0.0)
        for (double& v : s)
            v *= 0.9 / peak;
    const int fade = std::min<int>(samplesFor(0.008), static_cast<int>(s.size()));
    for (int i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / fade;
}

// Sum of harmonics of a gliding fundamental, each weighted by how close it lies
// to the formants: the voice-like source of the two birds.
struct Formant {
    double freq, width, gain;
};

double formantWeight(double f, const std::vector<Formant>& formants) {
    double w = 0.0;
    for (const Formant& fm : formants) {
        const double d = (f - fm.freq) / fm.width;
        w += fm.gain * std::exp(-d * d);
    }
    return w;
}

// ------------------------------------------------------------------ sounds

// A shotgun: a sharp crack, a bright noise burst that dies fast, and a low
// falling thump under it, lightly saturated.
Samples gunshot() {
    Noise noise(0x5107);
    Samples s(samplesFor(0.55));
    LowPass body(2600.0), boom(380.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.white();
        const double crack = t < 0.006 ? n * (1.0 - t / 0.006) : 0.0;
        const double burst = body(n) * (std::exp(-t / 0.045) + 0.08 * std::exp(-t / 0.2));
        const double rumble = boom(n) * 2.5 * std::exp(-t / 0.07);
        const double freq = 45.0 + 85.0 * std::exp(-t / 0.05);
        phase += 2.0 * kPi * freq / kRate;
        const double thump = std::sin(phase) * std::exp(-t / 0.09);
        const double attack = std::min(1.0, t / 0.0015);
        s[i] = std::tanh(1.8 * attack * (1.1 * crack + 1.4 * burst + rumble + 0.9 * thump));
    }
    finish(s);
    return s;
}

// A bird call: harmonics of f0(t) shaped by formants, with a little jitter and
// breath noise so it does not sound like an organ pipe.
Samples voiced(double seconds, double (*pitch)(double), double (*loudness)(double),
               const std::vector<Formant>& formants, double breath, double rough,
               std::uint64_t seed) {
    Noise noise(seed);
    Samples s(samplesFor(seconds));
    LowPass jitterSmooth(30.0);
    Resonator hiss(formants.front().freq, 900.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f0 = pitch(t) * (1.0 + 0.07 * jitterSmooth(noise.white() * 4.0));
        phase += 2.0 * kPi * f0 / kRate;
        double v = 0.0;
        for (int k = 1; k * f0 < 10000.0; ++k)
            v += formantWeight(k * f0, formants) * std::sin(k * phase) / std::pow(k, 0.6);
        // Every other cycle a little weaker: the rasp of a strained throat.
        v *= 1.0 - rough * 0.5 * (1.0 + std::sin(0.5 * phase));
        v += breath * hiss(noise.white()) * 8.0;
        s[i] = v * loudness(t);
    }
    return s;
}

// Envelope of a note from `start` lasting `len`: quick attack, held, quick release.
double note(double t, double start, double len, double attack = 0.008, double release = 0.03) {
    const double u = t - start;
    if (u < 0.0 || u > len)
        return 0.0;
    return std::min({1.0, u / attack, (len - u) / release});
}

// Two short clucks and a long rising-falling squawk: "buk, buk, bwaaak".
double chickPitch(double t) {
    if (t < 0.09)
        return 420.0 - 1200.0 * t;
    if (t < 0.2)
        return 440.0 - 1200.0 * (t - 0.12);
    const double u = (t - 0.24) / 0.5;
    return 620.0 + 520.0 * std::sin(kPi * std::clamp(u, 0.0, 1.0) * 0.8) +
           40.0 * std::sin(2.0 * kPi * 18.0 * t);
}

double chickLoud(double t) {
    return 0.8 * note(t, 0.0, 0.055, 0.003, 0.03) + 0.8 * note(t, 0.12, 0.055, 0.003, 0.03) +
           note(t, 0.24, 0.5, 0.02, 0.12);
}

Samples chicken() {
    Samples s = voiced(0.8, chickPitch, chickLoud,
                       {{1300.0, 450.0, 1.0}, {2700.0, 600.0, 0.7}, {4200.0, 900.0, 0.25}}, 0.08,
                       0.45, 0xC1C);
    // A clucking throat flutters: a fast amplitude wobble on the squawk.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (t > 0.24)
            s[i] *= 0.75 + 0.25 * std::sin(2.0 * kPi * 33.0 * t);
    }
    finish(s);
    return s;
}

// Two nasal quacks: a low buzzy fundamental whose harmonics are pushed through
// a narrow, high nasal formant, with the mouth opening (F1 rising) in each.
double duckPitch(double t) {
    const double u = t < 0.38 ? t : t - 0.4;
    return 250.0 + 60.0 * std::exp(-u / 0.05) - 70.0 * std::clamp((u - 0.18) / 0.12, 0.0, 1.0);
}

double duckLoud(double t) {
    return note(t, 0.0, 0.3, 0.012, 0.05) + 0.85 * note(t, 0.4, 0.3, 0.012, 0.05);
}

Samples duck() {
    Noise noise(0xD0C);
    Samples s(samplesFor(0.75));
    LowPass jitterSmooth(40.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t < 0.38 ? t : t - 0.4;
        const double f0 = duckPitch(t) * (1.0 + 0.02 * jitterSmooth(noise.white() * 4.0));
        phase += 2.0 * kPi * f0 / kRate;
        const double f1 = 500.0 + 700.0 * std::clamp(u / 0.08, 0.0, 1.0);
        const std::vector<Formant> formants{
            {f1, 180.0, 1.0}, {1900.0, 220.0, 0.9}, {2900.0, 300.0, 0.6}, {4200.0, 500.0, 0.2}};
        double v = 0.0;
        for (int k = 1; k * f0 < 9000.0; ++k)
            v += formantWeight(k * f0, formants) * std::sin(k * phase);
        // Rasp: the voice pulses against itself at a low rate.
        v *= 0.7 + 0.3 * std::sin(2.0 * kPi * 0.5 * f0 * t);
        s[i] = v * duckLoud(t);
    }
    // Clipping the loudest peaks adds the reedy buzz of a real quack without
    // flattening the nasal formants.
    double peak = 0.0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    for (double& v : s)
        v = std::clamp(1.6 * v / peak, -1.0, 1.0);
    finish(s);
    return s;
}

// Glass: a bright crash of high noise, then shards that ring at high pitches
// and die quickly, scattered over the rest of the sound.
Samples glass() {
    Noise noise(0x61A55);
    const int length = samplesFor(0.85);
    Samples s(length, 0.0);
    // The crash: white noise, high-passed by subtracting a low-passed copy.
    LowPass low(2500.0);
    for (int i = 0; i < samplesFor(0.25); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.white();
        s[i] += (n - low(n)) * (std::exp(-t / 0.035) + 0.08 * std::exp(-t / 0.12)) *
                std::min(1.0, t / 0.001);
    }
    // Tinkles: each a few inharmonic partials of a small shard.
    for (int k = 0; k < 38; ++k) {
        const double start = k < 10 ? 0.003 * k : 0.03 + 0.7 * std::pow(noise.uniform(), 1.6);
        const double base = 2600.0 + 5500.0 * noise.uniform();
        const double decay = 0.015 + 0.05 * noise.uniform();
        const double amp =
            (k < 10 ? 0.6 : 0.35) * (0.4 + 0.6 * noise.uniform()) * std::exp(-start / 0.5);
        const double ratios[] = {1.0, 1.51, 2.17};
        const int first = samplesFor(start);
        for (int i = first; i < length; ++i) {
            const double u = static_cast<double>(i - first) / kRate;
            if (u > decay * 7.0)
                break;
            double v = 0.0;
            for (int p = 0; p < 3; ++p) {
                const double f = base * ratios[p];
                if (f < kRate / 2.2)
                    v += std::sin(2.0 * kPi * f * u) * std::exp(-u / (decay / (1.0 + p))) /
                         (1.0 + p);
            }
            s[i] += amp * v * std::min(1.0, u / 0.0005);
        }
    }
    // Small impacts of shards landing, short ticks of bright noise.
    for (int k = 0; k < 6; ++k) {
        const int first = samplesFor(0.15 + 0.6 * noise.uniform());
        LowPass tickLow(3000.0);
        for (int i = 0; i < samplesFor(0.012) && first + i < length; ++i) {
            const double n = noise.white();
            s[first + i] +=
                0.12 * (n - tickLow(n)) * std::exp(-static_cast<double>(i) / kRate / 0.003);
        }
    }
    finish(s);
    return s;
}

// ------------------------------------------------------------------ writing

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWave(const std::string& path, const Samples& s) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);        // fmt chunk size
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, kRate);     // sample rate
    put32(out, kRate * 2); // byte rate
    put16(out, 2);         // block align
    put16(out, 16);        // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    for (double v : s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        Samples (*make)();
    } sounds[] = {
        {"shot.wav", gunshot}, {"chick.wav", chicken}, {"duck.wav", duck}, {"break.wav", glass}};
    for (const auto& sound : sounds) {
        const std::string path = folder + "/" + sound.name;
        if (!writeWave(path, sound.make())) {
            std::fprintf(stderr, "wavsynth: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
