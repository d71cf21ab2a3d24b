// Reading a revenue chart window: its drawn chart and its exported data.
#include "tests/support/ChartWindow.h"

#include "tests/support/ModalWindows.h"
#include "tests/support/TestMsgSink.h"

#include "charts/ChartPanel.h"
#include "exports/Hatarolt.h"
#include "foundation/money/Decimal.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

charts::ChartPanel* drawnChart(QWidget* window) {
    // The panel is the widget the module made; it is found by its name and
    // seen through the module's interface.
    auto* widget = window->findChild<QWidget*>(QStringLiteral("Chart1"));
    // dynamic_cast yields null both when no widget is named Chart1 and when the one found is not a
    // ChartPanel, so callers see a single null case for either.
    return dynamic_cast<charts::ChartPanel*>(widget);
}

QList<QStringList> exportedRows(QWidget* window) {
    // The folder and the file in it are removed when this function returns, so the file is read
    // back here, not by the caller.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grafikon.csv"));
    bool seen = false;
    // The export tells the file is ready; that box is answered here.
    TestMsgSink boxes;
    // Registered before the button is clicked, so the handler is in place when the export window
    // opens; seen records that it ran.
    onModal<Tfrm_Hatarolt>([&](Tfrm_Hatarolt* f) {
        seen = true;
        auto* file = f->findChild<QLineEdit*>(QStringLiteral("edFile"));
        // Cleared first so the typed path replaces whatever the field held instead of being
        // appended to it.
        file->clear();
        QTest::keyClicks(file, path);
        // The options are set explicitly so the file's layout does not depend on the window's
        // defaults.
        f->findChild<QRadioButton*>(QStringLiteral("rbCso"))->setChecked(true);
        f->findChild<QRadioButton*>(QStringLiteral("rbSemmi"))->setChecked(true);
        f->findChild<QCheckBox*>(QStringLiteral("cbFejlec"))->setChecked(false);
        f->findChild<QCheckBox*>(QStringLiteral("cbMegnyit"))->setChecked(false);
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("bExport")), Qt::LeftButton);
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("bBezar")), Qt::LeftButton);
    });
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnAdatexport")),
                      Qt::LeftButton);
    EXPECT_TRUE(seen) << "the export window did not open";
    EXPECT_EQ(boxes.lastText(), path + QStringLiteral(" file kész."));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file was written: " << path.toStdString();
        return {};
    }
    QStringDecoder cp1250("windows-1250");
    EXPECT_TRUE(cp1250.isValid());
    const QString text = cp1250.decode(f.readAll());
    QList<QStringList> rows;
    // Rows end in CR LF; SkipEmptyParts drops the empty piece after the last one, e.g.
    // "a|b\r\nc|d\r\n" gives [a,b] and [c,d].
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char('|'));
    return rows;
}

QString plottedDecimal(double value) {
    bool ok = false;
    const Decimal d = Decimal::fromVariant(QVariant(value), &ok);
    // When the conversion fails the raw double is shown in angle brackets, so a comparison with a
    // decimal string fails and shows the value.
    return ok ? d.toString() : QStringLiteral("<%1>").arg(value);
}

QStringList plottedDecimals(const QList<double>& values) {
    QStringList out;
    for (double v : values)
        out << plottedDecimal(v);
    return out;
}

} // namespace testsupport
