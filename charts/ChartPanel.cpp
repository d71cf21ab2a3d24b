// The chart module: the revenue charts drawn with Qt Charts from the figures the program hands
// over.
#include "charts/ChartPanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

namespace {

// The panel is both the Qt Charts view and the module's panel interface, so widget() hands back
// the view itself.
class Panel final : public QChartView, public charts::ChartPanel {
public:
    explicit Panel(QWidget* parent) : QChartView(new QChart, parent) {
        // Callers look the chart up by this object name, as the reports benchmark does with
        // findChild.
        setObjectName(QStringLiteral("Chart1"));
        setRenderHint(QPainter::Antialiasing);
        // With animation off, series are placed at their final positions at once, so render and
        // the query methods see the finished chart.
        chart()->setAnimationOptions(QChart::NoAnimation);
    }

    QWidget* widget() override { return this; }

    void setNumberLocale(const QLocale& numbers) override {
        chart()->setLocale(numbers);
        chart()->setLocalizeNumbers(true);
    }

    void drawPie(const QList<charts::PieSlice>& slices) override {
        auto* pie = new QPieSeries;
        for (const charts::PieSlice& each : slices)
            pie->append(each.label, each.value)->setLabelVisible(true);
        chart()->addSeries(pie);
        chart()->legend()->setAlignment(Qt::AlignRight);
    }

    // One bar set per call plus a flat average line across every period, each series bound to its
    // own axes.
    void drawBars(const charts::AverageBars& b) override {
        auto* set = new QBarSet(b.name);
        set->setColor(b.color);
        for (double v : b.values)
            *set << v;
        auto* bars = new QBarSeries;
        bars->append(set);
        bars->setLabelsVisible(true);
        // Whole amounts, never in exponent form ("1.0286e+06").
        bars->setLabelsPrecision(15);
        auto* avg = new QLineSeries;
        avg->setName(b.averageName);
        avg->setColor(b.averageColor);
        if (!b.periods.isEmpty()) {
            // The line runs from -0.5 to n-0.5, the outer edges of the category slots; with 12
            // periods that is -0.5 to 11.5, spanning the first through the last bar.
            avg->append(-0.5, b.average);
            avg->append(b.periods.size() - 0.5, b.average);
        }
        QChart* c = chart();
        c->addSeries(bars);
        c->addSeries(avg);
        auto* x = new QBarCategoryAxis;
        x->append(b.periods);
        auto* y = new QValueAxis;
        y->setLabelFormat(QStringLiteral("%.0f"));
        double top = 0;
        for (double v : b.values)
            top = std::max(top, v);
        // The lower end is min(0, average), so a negative average stays in view. The upper end
        // leaves 10% above the tallest bar, e.g. 1000 gives 1100, and is at least 1, so all-zero
        // values still give a non-empty range.
        y->setRange(std::min(0.0, b.average), std::max(1.0, top * 1.1));
        c->addAxis(x, Qt::AlignBottom);
        c->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(x);
        bars->attachAxis(y);
        // This hidden axis gives the line's x values the same -0.5..n-0.5 units as the category
        // slots; the max with 1 keeps the range at -0.5..0.5 when there are no periods.
        auto* xl = new QValueAxis;
        xl->setRange(-0.5, std::max<qsizetype>(1, b.periods.size()) - 0.5);
        xl->setVisible(false);
        c->addAxis(xl, Qt::AlignTop);
        avg->attachAxis(xl);
        avg->attachAxis(y);
    }

    // The chart's geometry is restored afterwards, so rendering an image leaves the on-screen
    // layout unchanged.
    QImage render(const QSize& size) override {
        // The chart laid out at the asked size, drawn from its scene, then
        // given back its place in the window.
        QImage img(size, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QChart* c = chart();
        const QRectF old = c->geometry();
        const QRectF target(QPointF(0, 0), QSizeF(size));
        c->setGeometry(target);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            scene()->render(&p, target, target);
        }
        c->setGeometry(old);
        return img;
    }

    // A bar series contributes its sets' labels, which are the names given in drawBars; every
    // other series contributes its own name.
    QStringList seriesNames() const override {
        QStringList out;
        for (QAbstractSeries* s : chart()->series()) {
            if (auto* b = qobject_cast<QBarSeries*>(s))
                for (QBarSet* set : b->barSets())
                    out << set->label();
            else
                out << s->name();
        }
        return out;
    }

    QList<double> barValues() const override {
        QList<double> out;
        for (QAbstractSeries* s : chart()->series())
            if (auto* b = qobject_cast<QBarSeries*>(s))
                for (QBarSet* set : b->barSets())
                    for (int i = 0; i < set->count(); ++i)
                        out << set->at(i);
        return out;
    }

    // Returns the y of the first point of the first non-empty line series, which is the average
    // drawn by drawBars; 0 when no line has points.
    double averageLine() const override {
        for (QAbstractSeries* s : chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(s); line != nullptr && line->count() > 0)
                return line->at(0).y();
        return 0;
    }

    QStringList sliceLabels() const override {
        QStringList out;
        for (QAbstractSeries* s : chart()->series())
            if (auto* pie = qobject_cast<QPieSeries*>(s))
                for (QPieSlice* slice : pie->slices())
                    out << slice->label();
        return out;
    }
};

} // namespace

// An unmangled exported entry point, so the module can be resolved by name; a non-null parent
// becomes the panel's QObject parent and deletes it.
extern "C" Q_DECL_EXPORT charts::ChartPanel* pennarNewChartPanel(QWidget* parent) {
    return new Panel(parent);
}
