#pragma once
// The drawing of the revenue charts. It is built as a module of its own
// (libpennar_charts.so, beside the program) that the program opens when the
// first chart is opened, so Qt Charts and the OpenGL libraries it brings are
// loaded by no start. The module holds none of the program's code or state:
// it is handed the figures and captions to draw and gives back the widget
// that draws them; only Qt types cross between the two.

#include <QColor>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace charts {

// A slice of a pie: its label as shown and its size.
struct PieSlice {
    QString label;
    double value = 0;
};

// Bars per period with a horizontal line at their average.
struct AverageBars {
    QString name;
    QColor color;
    QStringList periods;
    QList<double> values;
    QString averageName;
    QColor averageColor;
    double average = 0;
};

// A chart on a widget. The widget is a child of the parent it was made with
// and goes with it; the panel is the widget, so it is never deleted apart.
class ChartPanel {
public:
    virtual QWidget* widget() = 0;
    // Labels and axes write numbers in this locale's form (decimal mark,
    // grouping); set before drawing.
    virtual void setNumberLocale(const QLocale& numbers) = 0;
    virtual void drawPie(const QList<PieSlice>& slices) = 0;
    virtual void drawBars(const AverageBars& bars) = 0;
    // The chart laid out and drawn on a white image of the given size.
    virtual QImage render(const QSize& size) = 0;
    // The names of the series in drawing order (a bar set by its label).
    virtual QStringList seriesNames() const = 0;
    // The drawn bars' values in order.
    virtual QList<double> barValues() const = 0;
    // The height the average line is drawn at; 0 without bars.
    virtual double averageLine() const = 0;
    // The drawn slices' labels in order.
    virtual QStringList sliceLabels() const = 0;

protected:
    ~ChartPanel() = default;
};

// The module's one entry: a new empty panel, a child of Parent.
using NewChartPanel = ChartPanel* (*)(QWidget* parent);
inline constexpr const char* newChartPanelSymbol = "pennarNewChartPanel";
inline constexpr const char* moduleFileName = "libpennar_charts.so";

} // namespace charts
