// Trains the digit classifier at build time on digits drawn from the font files given and
// writes the model as a C++ source file:
//     ravelo-digit-trainer OUTPUT.cpp FONT... [--holdout]
// With --holdout, every fifth font is kept out of training and the model judged on it.
#include "glyphs.h"
#include "picture/cellink.h"
#include "picture/digitclassifier.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using namespace ravelo;
using namespace ravelo::picture;

namespace {

constexpr int kStrokeVariants = 40;
constexpr int kStrokePrototypes = 4;

bool IsPrototypeHeight(int height) {
    return height == 8 || height == 9 || height == 10 || height == 12 || height == 16 ||
           height == 30;
}

struct TSample {
    TDigitFeatures Features;
    int Digit; // 0..8
    int Font;
};

class TRandom {
public:
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Engine() / 4294967296.0); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    uint32_t Below(uint32_t n) { return Engine() % n; }

private:
    std::mt19937 Engine{20261217};
};

// The glyph as a cell of a screenshot: ground, ink, blur and noise varied.
std::vector<uint8_t> CellWith(const glyphs::TGlyph& g, int cell, TRandom& rnd, bool plain,
                              int& width) {
    width = cell;
    const int bg = plain ? 255 : int(rnd.Uniform(190, 256));
    const int ink = plain ? 0 : int(rnd.Uniform(0, 110));
    std::vector<float> px(size_t(cell) * cell, float(bg));
    const int ox = (cell - g.Width) / 2 + (plain ? 0 : int(rnd.Uniform(-0.08, 0.08) * cell));
    const int oy = (cell - g.Height) / 2 + (plain ? 0 : int(rnd.Uniform(-0.06, 0.06) * cell));
    for (int y = 0; y < g.Height; ++y)
        for (int x = 0; x < g.Width; ++x) {
            const int X = ox + x, Y = oy + y;
            if (X < 0 || Y < 0 || X >= cell || Y >= cell) continue;
            const float c = g.Coverage[size_t(y) * g.Width + x] / 255.0f;
            px[size_t(Y) * cell + X] = bg - c * (bg - ink);
        }
    if (!plain && rnd.Chance(0.3)) {
        std::vector<float> blurred = px;
        for (int y = 1; y + 1 < cell; ++y)
            for (int x = 1; x + 1 < cell; ++x) {
                float s = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) s += px[size_t(y + dy) * cell + x + dx];
                blurred[size_t(y) * cell + x] = 0.5f * px[size_t(y) * cell + x] + s / 18;
            }
        px.swap(blurred);
    }
    const double noise = plain ? 0 : rnd.Uniform(0, 14);
    std::vector<uint8_t> out(px.size());
    for (size_t i = 0; i < px.size(); ++i)
        out[i] = uint8_t(std::clamp(px[i] + rnd.Uniform(-noise, noise), 0.0, 255.0));
    return out;
}

struct TNetwork {
    int Hidden = 48;
    std::vector<float> W1, B1, W2, B2;

    void Init(TRandom& rnd) {
        W1.resize(size_t(Hidden) * kFeatureCount);
        B1.assign(Hidden, 0.0f);
        W2.resize(size_t(9) * Hidden);
        B2.assign(9, 0.0f);
        const double a1 = std::sqrt(6.0 / (kFeatureCount + Hidden)),
                     a2 = std::sqrt(6.0 / (Hidden + 9));
        for (float& w : W1) w = float(rnd.Uniform(-a1, a1));
        for (float& w : W2) w = float(rnd.Uniform(-a2, a2));
    }

    void Train(const std::vector<TSample>& samples, int epochs, TRandom& rnd) {
        std::vector<size_t> order(samples.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::vector<float> h(Hidden), gh(Hidden);
        for (int epoch = 0; epoch < epochs; ++epoch) {
            const float rate = 0.02f / (1 + epoch);
            for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rnd.Below(i)]);
            for (const size_t at : order) {
                const TSample& s = samples[at];
                for (int j = 0; j < Hidden; ++j) {
                    const float* w = &W1[size_t(j) * kFeatureCount];
                    float sum = B1[j];
                    for (int i = 0; i < kFeatureCount; ++i) sum += w[i] * s.Features[i];
                    h[j] = std::max(0.0f, sum);
                }
                float out[9], top = -1e30f;
                for (int d = 0; d < 9; ++d) {
                    float sum = B2[d];
                    for (int j = 0; j < Hidden; ++j) sum += W2[size_t(d) * Hidden + j] * h[j];
                    out[d] = sum;
                    top = std::max(top, sum);
                }
                float total = 0;
                for (float& o : out) total += (o = std::exp(o - top));
                std::fill(gh.begin(), gh.end(), 0.0f);
                for (int d = 0; d < 9; ++d) {
                    const float g = out[d] / total - (d == s.Digit ? 1.0f : 0.0f);
                    for (int j = 0; j < Hidden; ++j) {
                        gh[j] += g * W2[size_t(d) * Hidden + j];
                        W2[size_t(d) * Hidden + j] -= rate * g * h[j];
                    }
                    B2[d] -= rate * g;
                }
                for (int j = 0; j < Hidden; ++j) {
                    if (h[j] <= 0) continue;
                    float* w = &W1[size_t(j) * kFeatureCount];
                    const float g = rate * gh[j];
                    for (int i = 0; i < kFeatureCount; ++i) w[i] -= g * s.Features[i];
                    B1[j] -= g;
                }
            }
        }
    }
};

void WriteArray(std::ostream& out, const char* type, const char* name, const auto& values) {
    out << "const " << type << " " << name << "[] = {";
    int n = 0;
    for (const auto v : values) {
        if (n++ % 12 == 0) out << "\n   ";
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            char text[32];
            std::snprintf(text, sizeof text, " %.8ef,", double(v));
            out << text;
        } else {
            out << ' ' << int(v) << ',';
        }
    }
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> fonts;
    std::string output;
    bool holdout = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--holdout")
            holdout = true;
        else if (output.empty())
            output = arg;
        else
            fonts.push_back(arg);
    }
    if (output.empty() || fonts.empty()) {
        std::cerr << "usage: ravelo-digit-trainer OUTPUT.cpp FONT... [--holdout]\n";
        return 2;
    }
    TRandom rnd;
    std::vector<TSample> samples, held;
    std::vector<uint8_t> prototypes, prototypeDigits;
    const int heights[] = {8, 9, 10, 12, 16, 22, 30, 44, 64};
    // A drawn digit, set in a cell as a screenshot shows it, is an example as the reader sees
    // it, kept out for judging or learned from, and perhaps a prototype.
    const auto learn = [&](const glyphs::TGlyph& g, int height, bool plain, int digit, int font,
                           bool keep, bool prototype) {
        const int cell = int(std::lround(height / (plain ? 0.6 : rnd.Uniform(0.32, 0.75))));
        int width = 0;
        const std::vector<uint8_t> px = CellWith(g, cell, rnd, plain, width);
        const TCellLook look = LookAtCell(px.data(), width, cell);
        if (look.Ink != TCellInk::Digit) return;
        (keep ? held : samples).push_back({look.Features, digit - 1, font});
        if (!prototype || keep) return;
        for (int i = 0; i < kFeatureCount; ++i)
            prototypes.push_back(
                uint8_t(std::clamp(std::lround(look.Features[i] / PrototypeScale(i)), 0L, 255L)));
        prototypeDigits.push_back(uint8_t(digit));
    };
    for (size_t f = 0; f < fonts.size(); ++f) {
        std::unique_ptr<glyphs::TGlyphFont> font;
        try {
            font = std::make_unique<glyphs::TGlyphFont>(fonts[f]);
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
        const bool keep = holdout && f % 5 == 0;
        for (int d = 1; d <= 9; ++d) {
            for (const int height : heights) {
                for (int v = 0; v < 5; ++v) {
                    // Small digits look different, and more so at each shift of a fraction of
                    // a pixel: prototypes at six sizes, the smallest at three shifts.
                    const bool plain = v < (height <= 12 ? 3 : 1) && IsPrototypeHeight(height);
                    const bool mono = !plain && rnd.Chance(0.12);
                    const double bolder = !plain && rnd.Chance(0.25) ? rnd.Uniform(0.01, 0.05) : 0;
                    // Drawn in this order, as GCC evaluated the arguments when they were
                    // drawn in the call, so that the model stays what it was.
                    const double shiftY = rnd.Uniform(0, 1), shiftX = rnd.Uniform(0, 1);
                    const glyphs::TGlyph g =
                        font->Draw(char32_t('0' + d), height, shiftX, shiftY, mono, bolder);
                    if (g.Width == 0) continue;
                    learn(g, height, plain, d, int(f), keep, plain);
                }
            }
        }
    }
    // Handwriting, in every way of writing each digit, with as many examples as a few fonts.
    const auto uniform = [&rnd](double lo, double hi) { return rnd.Uniform(lo, hi); };
    for (int d = 1; d <= 9; ++d)
        for (int style = 0; style < glyphs::StrokeStyles(d); ++style)
            for (const int height : heights)
                for (int v = 0; v < kStrokeVariants; ++v) {
                    const bool plain = v == 0 && IsPrototypeHeight(height);
                    // Handwriting varies more than a font: prototypes of several hands.
                    const bool prototype = v < kStrokePrototypes && IsPrototypeHeight(height);
                    glyphs::TPen pen;
                    if (!plain) {
                        pen.Width = rnd.Uniform(0.05, 0.16);
                        pen.Slant = rnd.Uniform(-0.1, 0.35);
                        pen.Turn = rnd.Uniform(-0.1, 0.1);
                        pen.Narrow = rnd.Uniform(0.45, 0.8);
                        pen.Wobble = rnd.Uniform(0, 0.08);
                    }
                    const glyphs::TGlyph g =
                        glyphs::DrawStrokeDigit(d, style, height, pen, uniform);
                    learn(g, height, plain, d, -1, holdout && v % 5 == 4, prototype);
                }
    TNetwork net;
    net.Init(rnd);
    net.Train(samples, 8, rnd);

    TDigitModel model;
    model.Hidden = net.Hidden;
    model.W1 = net.W1.data();
    model.B1 = net.B1.data();
    model.W2 = net.W2.data();
    model.B2 = net.B2.data();
    model.Prototypes = int(prototypeDigits.size());
    model.Prototype = prototypes.data();
    model.PrototypeDigit = prototypeDigits.data();
    model.MaxDistance = 1e30f;
    std::vector<float> distances;
    int right = 0;
    for (const TSample& s : samples) {
        const TDigitGuess g = ClassifyDigit(s.Features, model);
        right += g.Digit == s.Digit + 1;
        if (g.Digit == s.Digit + 1) distances.push_back(g.Distance);
    }
    std::sort(distances.begin(), distances.end());
    model.MaxDistance = distances.empty() ? 0 : 1.3f * distances[distances.size() * 999 / 1000];
    std::cout << "digit trainer: " << fonts.size() << " fonts, " << samples.size() << " examples, "
              << right << " right after training, prototype distance bound " << model.MaxDistance
              << '\n';
    if (holdout) {
        int ok = 0, sure = 0, wrongSure = 0;
        for (const TSample& s : held) {
            const TDigitGuess g = ClassifyDigit(s.Features, model);
            ok += g.Digit == s.Digit + 1;
            sure += g.Sure;
            if (g.Sure && g.Digit != s.Digit + 1) {
                ++wrongSure;
                std::cout << "  sure but wrong: " << (s.Font < 0 ? "handwriting" : fonts[s.Font])
                          << " " << s.Digit + 1 << " as " << g.Digit << '\n';
            }
        }
        std::cout << "held-out fonts: " << held.size() << " examples, " << ok << " right, " << sure
                  << " sure, " << wrongSure << " sure but wrong\n";
    }

    std::ofstream out(output);
    out << "// Made by ravelo-digit-trainer from the build machine's fonts.\n"
           "#include \"picture/digitclassifier.h\"\n\nnamespace ravelo::picture {\n\nnamespace {\n";
    WriteArray(out, "float", "kW1", net.W1);
    WriteArray(out, "float", "kB1", net.B1);
    WriteArray(out, "float", "kW2", net.W2);
    WriteArray(out, "float", "kB2", net.B2);
    WriteArray(out, "uint8_t", "kPrototype", prototypes);
    WriteArray(out, "uint8_t", "kPrototypeDigit", prototypeDigits);
    char bound[32];
    std::snprintf(bound, sizeof bound, "%.8ef", double(model.MaxDistance));
    out << "} // namespace\n\nconst TDigitModel& BuiltInDigitModel() {\n"
           "    static const TDigitModel model{"
        << net.Hidden << ", kW1, kB1, kW2, kB2, " << model.Prototypes
        << ", kPrototype, kPrototypeDigit, " << bound
        << "};\n    return model;\n}\n\n} // namespace ravelo::picture\n";
    out.close();
    if (!out) {
        std::cerr << "cannot write " << output << '\n';
        return 1;
    }
    return 0;
}
