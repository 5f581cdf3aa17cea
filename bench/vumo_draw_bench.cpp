// vumo's drawing against plain yardsticks, side by side in one run:
// - one computer line of a 24 by 24 game at scale 8 (board 800 by 680) with the repaint it causes,
//   up to the pixels Qt paints into the real host window, against a QPainter program that draws
//   the same bar and box marks into a window image of the same size and presents only their
//   rectangle. Both count the pixels presented per line.
// - a full layout of that board, presented, against one plain fill of a surface of the board's
//   size.
#include "vumo/board_window.h"
#include "vumo/computer.h"
#include "vumo/main_window.h"
#include "vumo/model.h"
#include "vumo/render.h"
#include "win32/testing.h"

#include "full_board.h"

#include "paint_counter.h"
#include "ratio.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPoints = 24;
constexpr int kScale = 8;
constexpr int kBoardWidth = BOARD_UNIT_WIDTH * kScale;   // 800
constexpr int kBoardHeight = BOARD_UNIT_HEIGHT * kScale; // 680
constexpr int kLinesPerGame = 2 * kPoints * (kPoints - 1);
constexpr unsigned kSeed = 13;

// The widget that shows a top-level window's client pixels: the host window's child that is not
// its menu bar.
QWidget* clientWidgetOf(const char* title) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowTitle() != QLatin1String(title))
            continue;
        for (QWidget* child : top->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QMenuBar*>(child))
                return child;
    }
    return nullptr;
}

// What the event loop does on its next turn: the posted repaint requests reach the widgets and
// Qt paints the damage they collected.
void presentPending() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// vumo between two computers on the virtual clock, the board at kScale, a new game laid out.
HWND startGame() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win32::testing::reset();
    resetModelState();
    resetWindowState();
    g_options.controllerOne = CONTROLLER_COMPUTER;
    g_options.controllerTwo = CONTROLLER_COMPUTER;
    g_options.pointColumns = kPoints;
    g_options.pointRows = kPoints;
    HWND mainWnd = startVumo(GetModuleHandleA(nullptr), SW_SHOWDEFAULT);
    win32::testing::pumpMessages();
    RECT status, outer, client;
    GetWindowRect(g_statusWnd, &status);
    GetWindowRect(mainWnd, &outer);
    GetClientRect(mainWnd, &client);
    // The frame and the menu bar around a client area of the board and the status bar.
    const int frameW = outer.right - outer.left - client.right;
    const int frameH = outer.bottom - outer.top - client.bottom;
    MoveWindow(mainWnd, 0, 0, kBoardWidth + frameW,
               kBoardHeight + status.bottom - status.top + frameH, TRUE);
    win32::testing::pumpMessages();
    presentPending();
    std::srand(kSeed);
    return mainWnd;
}

// One line as the move timer plays it, the paints it causes, and Qt presenting them.
void playLine() {
    SendMessageA(g_boardWnd, WM_TIMER, 0, 0);
    win32::testing::pumpMessages();
    presentPending();
}

// What a line put on the board, in main-window client coordinates: the yardstick draws these.
struct LineDrawing {
    QRect bar;
    QRect marks[2];
    int markCount = 0;
    QColor color;
};

QRect qrect(RECT r, QPoint origin) {
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).translated(origin);
}

QColor qcolor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The game the benchmark plays, recorded from the game itself, and the size of the client area
// that shows it.
struct RecordedGame {
    std::vector<LineDrawing> lines;
    QSize client;
};

const RecordedGame& recordedGame() {
    static const RecordedGame game = [] {
        RecordedGame out;
        startGame();
        if (QWidget* client = clientWidgetOf("Vumo"))
            out.client = client->size();
        const RECT placed = win32::testing::windowRectInParent(g_boardWnd);
        const QPoint origin(placed.left, placed.top);
        while (!g_newGamePending) {
            std::uint8_t before[BOARD_CELLS][BOARD_CELLS];
            std::memcpy(before, g_board, sizeof before);
            LineDrawing d;
            d.color = qcolor(g_players[g_currentPlayer].color);
            playLine();
            d.bar = qrect(g_drawRect, origin);
            for (int x = 1; x < kPoints; ++x)
                for (int y = 1; y < kPoints; ++y)
                    if ((g_board[x][y] ^ before[x][y]) & (OWNER_ONE | OWNER_TWO))
                        d.marks[d.markCount++] = qrect(boxMarkRect(x, y), origin);
            out.lines.push_back(d);
        }
        return out;
    }();
    return game;
}

void BM_VumoComputerLine(benchmark::State& state) {
    const std::size_t expected = recordedGame().lines.size();
    startGame();
    QWidget* client = clientWidgetOf("Vumo");
    if (!client) {
        state.SkipWithError("no host window for vumo");
        return;
    }
    PaintCounter counter;
    client->installEventFilter(&counter);
    std::size_t lines = 0;
    for (auto _ : state) {
        playLine();
        ++lines;
    }
    client->removeEventFilter(&counter);
    if (lines != expected || !g_newGamePending)
        state.SkipWithError("the game did not end after the recorded number of lines");
    state.counters["px/line"] = static_cast<double>(counter.pixels) / static_cast<double>(lines);
    state.counters["paints/line"] =
        static_cast<double>(counter.paints) / static_cast<double>(lines);
}
BENCHMARK(BM_VumoComputerLine)->Iterations(kLinesPerGame)->Unit(benchmark::kMicrosecond);

// A window that shows its image: what a plain Qt program draws into and presents from.
class ImageWindow : public QWidget {
  public:
    explicit ImageWindow(QSize size) : image(size, QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        image.fill(Qt::white);
        resize(size);
    }
    QImage image;

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.drawImage(e->rect().topLeft(), image, e->rect());
    }
};

void BM_YardstickQPainterLine(benchmark::State& state) {
    const std::vector<LineDrawing>& game = recordedGame().lines;
    win32::testing::reset();
    // The same client size as vumo's window, status bar included.
    ImageWindow window(recordedGame().client);
    window.show();
    presentPending();
    PaintCounter counter;
    window.installEventFilter(&counter);
    std::size_t i = 0;
    for (auto _ : state) {
        const LineDrawing& d = game[i++ % game.size()];
        QRect changed = d.bar;
        {
            QPainter p(&window.image);
            p.fillRect(d.bar, d.color);
            p.setPen(Qt::black);
            p.setBrush(d.color);
            for (int m = 0; m < d.markCount; ++m) {
                p.drawEllipse(d.marks[m].adjusted(0, 0, -1, -1));
                changed |= d.marks[m];
            }
        }
        window.update(changed);
        presentPending();
    }
    window.removeEventFilter(&counter);
    state.counters["px/line"] = static_cast<double>(counter.pixels) / static_cast<double>(i);
    state.counters["paints/line"] = static_cast<double>(counter.paints) / static_cast<double>(i);
}
BENCHMARK(BM_YardstickQPainterLine)->Iterations(kLinesPerGame)->Unit(benchmark::kMicrosecond);

// The layout of a full board, with the paints it causes, until Qt has presented it.
void BM_LayoutBoard24By24At800By680(benchmark::State& state) {
    startGame();
    fillBoard();
    for (auto _ : state) {
        layoutBoard(g_boardWnd, kBoardWidth, kBoardHeight);
        win32::testing::pumpMessages();
        presentPending();
    }
}
BENCHMARK(BM_LayoutBoard24By24At800By680)->Unit(benchmark::kMicrosecond);

// One pass of stores over as many pixels as the board's back buffer: the least a picture of that
// size can cost.
void BM_YardstickFill800By680(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(std::size_t(kBoardWidth) * kBoardHeight);
    std::uint32_t value = 0xFFFFFF;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), value);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        value ^= 0x010101;
    }
}
BENCHMARK(BM_YardstickFill800By680)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return ratio::runAndReport(argc, argv,
                               {{"vumo: one computer line on 24 by 24, presented",
                                 "BM_VumoComputerLine", "BM_YardstickQPainterLine"},
                                {"vumo: layoutBoard 24 by 24 at 800 by 680",
                                 "BM_LayoutBoard24By24At800By680", "BM_YardstickFill800By680"}});
}
