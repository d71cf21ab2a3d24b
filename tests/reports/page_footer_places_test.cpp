// The page footers of the warranty card and of the data-modifying
// document's print: each text at its place under the footer's rule, the
// places written out by hand in millimetres from the top left of the
// footer band (the rule runs at 0.3 mm), the report's own name among them,
// and nothing else in the footer.
#include "reports/NyomKozos.h"
#include "reports/engine/Report.h"
#include "reports/rptBejovo.h"
#include "reports/rptGari.h"
#include "tests/support/PrintSettingsTest.h"

#include "foundation/db/Connection.h"

#include <QRegularExpression>

#include <functional>
#include <optional>

namespace {

class PageFooterPlaces : public ProgramAccountPrintTest {
protected:
    PageFooterPlaces() : ProgramAccountPrintTest(QStringLiteral("pfp_")) {}
};

struct Place {
    const char* what;
    std::function<bool(const QString&)> text;
    QRectF mm;      // from the footer band's top left
    int align = -1; // Qt::Alignment, or -1 when the element keeps its default
};

std::function<bool(const QString&)> is(const QString& expected) {
    return [expected](const QString& t) { return t == expected; };
}

bool printedTime(const QString& t) {
    static const QRegularExpression time(
        QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d$"));
    return time.match(t).hasMatch();
}

bool near(double a, double b) {
    return std::abs(a - b) < 0.001;
}

// Checks the footer of the first page: the lowest full-width rule is its
// top (0.3 mm below the band's top); every text below it is one of Places,
// at its place.
void checkFooter(const rpt::Document& doc, const std::vector<Place>& places) {
    ASSERT_GE(doc.pageCount(), 1);
    const rpt::Page& page = doc.pages[0];
    std::optional<QPointF> band;
    for (const rpt::PageItem& i : page.items)
        if (i.kind == rpt::PageItem::Line && near(i.rect.width(), 190) &&
            (!band || i.rect.top() - 0.3 > band->y()))
            band = QPointF(i.rect.left(), i.rect.top() - 0.3);
    ASSERT_TRUE(band.has_value()) << "no footer rule";
    int texts = 0;
    for (const rpt::PageItem& i : page.items) {
        if (i.kind != rpt::PageItem::Text && i.kind != rpt::PageItem::PageText)
            continue;
        if (i.rect.top() < band->y() - 0.001)
            continue;
        ++texts;
        const QString t = doc.itemText(i, doc.info(0, 0));
        const QRectF at = i.rect.translated(-band->x(), -band->y());
        const auto p =
            std::find_if(places.begin(), places.end(), [&](const Place& pl) { return pl.text(t); });
        ASSERT_NE(p, places.end()) << "unexpected footer text: " << t.toStdString();
        SCOPED_TRACE(p->what);
        EXPECT_TRUE(near(at.left(), p->mm.left()) && near(at.top(), p->mm.top()) &&
                    near(at.width(), p->mm.width()) && near(at.height(), p->mm.height()))
            << at.left() << " " << at.top() << " " << at.width() << " " << at.height();
        if (p->align >= 0) {
            EXPECT_EQ(i.align & Qt::AlignHorizontal_Mask, p->align);
        }
    }
    EXPECT_EQ(texts, int(places.size()));
}

} // namespace

TEST_F(PageFooterPlaces, WarrantyCard) {
    auto r = buildGariReport(1, 0).value();
    const rpt::Document doc = rpt::layoutReport(*r);
    checkFooter(
        doc,
        {
            {"program", is(QStringLiteral("Pennar")), {0, 1, 40, 3}, Qt::AlignLeft},
            {"time printed", printedTime, {150, 1, 40, 3}, Qt::AlignRight},
            {"page", is(QStringLiteral("oldal: 1/1")), {0, 4, 40, 3}},
            {"web address", is(QStringLiteral("www.pennar.hu")), {40, 4, 110, 3}, Qt::AlignHCenter},
            {"report name", is(QStringLiteral("qrGari")), {150, 4, 40, 3}, Qt::AlignRight},
        });
}

TEST_F(PageFooterPlaces, DataModifyingDocument) {
    auto r = buildSzlaModositReport(1, 0);
    const rpt::Document doc = rpt::layoutReport(*r);
    ASSERT_FALSE(doc.title.isEmpty());
    checkFooter(
        doc,
        {
            {"program", is(QStringLiteral("Pennar")), {0, 1, 40, 3}, Qt::AlignLeft},
            {"credit line",
             is(QStringLiteral("Pennar számlázó és készletkezelő program")),
             {40, 1, 110, 3},
             Qt::AlignHCenter},
            {"time printed", printedTime, {150, 1, 40, 3}, Qt::AlignRight},
            {"page", is(QStringLiteral("oldal: 1/1")), {0, 4, 40, 3}},
            {"regulation",
             is(QStringLiteral("Megfelel a 23/2014. (VI. 30.) NGM rendeletben előírtaknak")),
             {40, 4, 110, 3},
             Qt::AlignHCenter},
            {"title", is(doc.title), {150, 4, 40, 3}, Qt::AlignRight},
            {"web address", is(QStringLiteral("www.pennar.hu")), {0, 6.8, 40, 3}, Qt::AlignLeft},
            {"report name", is(QStringLiteral("qrSzlaModosit")), {150, 6.8, 40, 3}, Qt::AlignRight},
        });
}
