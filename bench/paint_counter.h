// What a widget paints, for the drawing benchmarks: paint events and the pixels of their regions.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

// Counts the pixels a widget paints: the area of every paint event's region.
class PaintCounter : public QObject {
  public:
    long long pixels = 0;
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += static_cast<long long>(r.width()) * r.height();
        }
        return false;
    }
};
