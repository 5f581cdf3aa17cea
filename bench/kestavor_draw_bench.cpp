// kestavor's drawing against a plain yardstick, side by side in one run: a game tick of the last
// wave with sixteen chickens and the duck in the air, painted by Qt into the form's real window,
// against a QPainter program that moves as many images of the same sizes and draws them with the
// egg base over its whole client area each tick. Both count the pixels painted per tick.
#include "kestavor/form1.h"
#include "kestavor/gamemodule.h"

#include "flight.h"

#include "forms/testing.h"
#include "host/testing.h"

#include "paint_counter.h"
#include "ratio.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace GameModule;

// Ticks between two refills: fourteen ticks land nothing that starts at the refill's height.
constexpr int kTicksPerFlight = 14;
constexpr int kTicks = 100 * kTicksPerFlight;

// The last wave, its egg base up, the tick timer stopped so that only the benchmark ticks.
Form1& startLastWave() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    host::testing::useVirtualClock();
    Form1& f = TheForm1();
    f.Show();
    f.new_Click();
    forms::Randomize(7);
    Wave = 8;
    Hits = 150; // no wave change
    f.Timer1.Interval = 40;
    f.Timer1.Enabled = false;
    f.Timer2.Enabled = false;
    StartEggBase();
    f.Timer3.Enabled = false;
    refill(f);
    forms::DoEvents();
    return f;
}

void BM_KestavorLastWaveTick(benchmark::State& state) {
    Form1& f = startLastWave();
    PaintCounter counter;
    forms::testing::clientWidget(f)->installEventFilter(&counter);
    int ticks = 0, total = 0;
    for (auto _ : state) {
        f.Timer1_Timer();
        forms::DoEvents();
        ++total;
        if (++ticks == kTicksPerFlight) {
            state.PauseTiming();
            refill(f);
            forms::DoEvents();
            ticks = 0;
            state.ResumeTiming();
        }
    }
    forms::testing::clientWidget(f)->removeEventFilter(&counter);
    if (GameInPlay != 1 || Misses != 0)
        state.SkipWithError("the wave did not stay in play");
    forms::testing::unloadAll();
    state.counters["px/tick"] = static_cast<double>(counter.pixels) / total;
}
BENCHMARK(BM_KestavorLastWaveTick)->Iterations(kTicks)->Unit(benchmark::kMicrosecond);

QImage picture(const char* name, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(QString(":/kestavor/") + name + ".svg");
    QPainter p(&image);
    svg.render(&p);
    return image;
}

// A plain program's game field: the egg base and seventeen moving images over it, the whole
// client area drawn each tick.
class Field : public QWidget {
  public:
    struct Sprite {
        QPoint at;
        const QImage* frames[2];
        int frame = 0;
    };

    explicit Field(QSize client)
        : eggBase(picture("eggbase", QSize(640, 241))), chicken{picture("chicken1", QSize(25, 25)),
                                                                picture("chicken2", QSize(25, 25))},
          duck{picture("duck1", QSize(34, 32)), picture("duck2", QSize(34, 32))} {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(client);
        for (int s = 0; s < 16; ++s)
            sprites.push_back({QPoint(), {&chicken[0], &chicken[1]}});
        sprites.push_back({QPoint(), {&duck[0], &duck[1]}});
        refill();
    }

    void refill() {
        for (int s = 0; s < 16; ++s)
            sprites[s].at = QPoint(60 + 34 * s, 200);
        sprites[16].at = QPoint(700, 255);
    }

    // The moves of a tick: chickens fall and drift, the duck flies left and wobbles.
    void tick() {
        for (std::size_t s = 0; s < sprites.size(); ++s) {
            Sprite& sp = sprites[s];
            if (s < 16)
                sp.at += QPoint(int(next() % 40) - 20, 10 + int(next() % 10));
            else
                sp.at += QPoint(-1 - int(next() % 20), int(next() % 20) - 6);
            sp.frame ^= 1;
        }
    }

    QImage eggBase;
    QImage chicken[2];
    QImage duck[2];
    std::vector<Sprite> sprites;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        p.drawImage(QPoint(0, 200), eggBase);
        for (const Sprite& sp : sprites)
            p.drawImage(sp.at, *sp.frames[sp.frame]);
    }

  private:
    std::uint32_t seed = 7;
    std::uint32_t next() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
};

void BM_YardstickQPainterField(benchmark::State& state) {
    QSize client;
    {
        Form1& f = startLastWave();
        client = forms::testing::clientWidget(f)->size();
        forms::testing::unloadAll();
    }
    Field field(client);
    field.show();
    field.update();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    PaintCounter counter;
    field.installEventFilter(&counter);
    int ticks = 0, total = 0;
    for (auto _ : state) {
        field.tick();
        field.update();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ++total;
        if (++ticks == kTicksPerFlight) {
            state.PauseTiming();
            field.refill();
            ticks = 0;
            state.ResumeTiming();
        }
    }
    field.removeEventFilter(&counter);
    state.counters["px/tick"] = static_cast<double>(counter.pixels) / total;
}
BENCHMARK(BM_YardstickQPainterField)->Iterations(kTicks)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return ratio::runAndReport(argc, argv,
                               {{"kestavor: a last-wave tick, 16 chickens and the duck, painted",
                                 "BM_KestavorLastWaveTick", "BM_YardstickQPainterField"}});
}
