// The document marks are one thing for the combined invoice, group printing
// and the courier export: a mark set in one window shows in the others and
// goes into the courier file, each workstation keeping its own.
#include "tests/support/ReportsFixture.h"

#include "documents/OsszevontSzamla.h"
#include "documents/data/SzlaJelolStore.h"
#include "foundation/db/ListDataset.h"
#include "interfaces/Gls.h"
#include "reports/SzlaCsoportos.h"
#include "tests/support/ModalWindows.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

namespace {

class FidelityMarks : public ReportsTest {
protected:
    void TearDown() override {
        docdata::setMunkaallomasNev(QString());
        ReportsTest::TearDown();
    }
    // The row of the key in a list, -1 when it is not listed.
    static int rowOf(const TListDataset* l, int key) {
        for (int r = 0; r < l->rowCount(); ++r)
            if (l->value(r, "szla").toInt() == key)
                return r;
        return -1;
    }
    static QString markOf(const TListDataset* l, int key) {
        const int r = rowOf(l, key);
        return r < 0 ? QStringLiteral("-") : l->value(r, "jelolve").toString();
    }
};

} // namespace

TEST_F(FidelityMarks, OneMarkForTheCombinedInvoiceGroupPrintingAndTheCourier) {
    docdata::setMunkaallomasNev("gep-F");
    const int invoice = repSzamla(1, {{1, 100, 1}});
    const int proforma = repSzamla(1, {{2, 50, 1}}, {}, QStringLiteral("P"), false);
    const QString proformaNumber =
        sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {proforma}, "");
    const QString invoiceNumber = sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {invoice}, "");

    // The proforma marked for the combined invoice of customer 1's proformas.
    {
        Tfrm_OsszevontSzamla w(4, 1, QStringLiteral("Vevő"));
        const int r = rowOf(w.list(), proforma);
        ASSERT_GE(r, 0);
        w.setCurrentRow(r);
        w.jelol();
        EXPECT_TRUE(w.marked(r));
    }
    // Group printing shows it marked, and marks the invoice.
    {
        Tfrm_SzlaLista g(true, today, today);
        const int r = rowOf(g.list(), invoice);
        ASSERT_GE(r, 0);
        g.grid()->setCurrentIndex(g.list()->index(r, 0));
        g.toggleCurrent();
        EXPECT_EQ(markOf(g.list(), invoice), "I");
        if (rowOf(g.list(), proforma) >= 0) {
            EXPECT_EQ(markOf(g.list(), proforma), "I");
        }
    }
    // The courier list shows both marks; its file holds both documents.
    {
        Tfrm_GLS c;
        EXPECT_EQ(markOf(c.list(), invoice), "I");
        EXPECT_EQ(markOf(c.list(), proforma), "I");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("gls.csv");
    ASSERT_TRUE(glsFajl(path).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString file = QString::fromLatin1(f.readAll());
    EXPECT_EQ(file.count("\r\n"), 3) << file.toStdString();
    EXPECT_TRUE(file.contains(proformaNumber)) << file.toStdString();
    EXPECT_TRUE(file.contains(invoiceNumber)) << file.toStdString();

    // Another workstation sees none of them, and its courier command clears
    // only its own marks.
    docdata::setMunkaallomasNev("gep-G");
    {
        Tfrm_GLS c;
        EXPECT_EQ(markOf(c.list(), invoice), "N");
        EXPECT_EQ(markOf(c.list(), proforma), "N");
    }
    docdata::SzlaJelolStore("gep-G").toggle(invoice);
    onModal<Tfrm_GLS>([](Tfrm_GLS* c) { c->reject(); });
    glsAblak(nullptr);
    EXPECT_FALSE(docdata::SzlaJelolStore("gep-G").isMarked(invoice));
    EXPECT_TRUE(docdata::SzlaJelolStore("gep-F").isMarked(invoice));
    EXPECT_TRUE(docdata::SzlaJelolStore("gep-F").isMarked(proforma));
}
