// The document editor's lines: the commands that add, change, move and delete lines, and the
// import of many lines at once.
#include "documents/Mozgas.h"
#include "documents/SorModel.h"
#include "exports/Hatarolt.h"

#include "documents/BizValaszto.h"
#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/SorImport.h"
#include "documents/data/DocumentStore.h"
#include "documents/data/KindProperties.h"
#include "documents/data/SerialStore.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/ItemForLine.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTableView>

// ---- lines ----

void Tfrm_Mozgas::sorokNyit(int locateSor) {
    lines_->setLines(docdata::DocumentStore().lines(szla_, konyveltSorok_), !Beall.Alapnetto);
    if (locateSor > 0)
        setCurrentSor(locateSor);
    else if (sorCount() > 0)
        grid_->setCurrentIndex(lines_->index(0, 1));
    resizeColumns();
}

int Tfrm_Mozgas::sorCount() const {
    return lines_->rowCount();
}

const docdata::DocumentLine* Tfrm_Mozgas::sorRekord(int row) const {
    if (row < 0 || row >= sorCount())
        return nullptr;
    return &lines_->lines().at(row);
}

int Tfrm_Mozgas::currentSor() const {
    const docdata::DocumentLine* l = sorRekord(grid_->currentIndex().row());
    return l ? l->line : 0;
}

void Tfrm_Mozgas::setCurrentSor(int sor) {
    for (int r = 0; r < sorCount(); ++r) {
        if (lines_->lines().at(r).line == sor) {
            grid_->setCurrentIndex(lines_->index(r, 1));
            return;
        }
    }
}

bool Tfrm_Mozgas::SorFelvesz(const QString& cikkszamIn, const QString& nevIn, const QString& megjIn,
                             const Decimal& db, const Decimal& ar, bool afakodKell, int afakod,
                             const QString& vtszIn, const QString& kategoriaIn,
                             const QString& gariidoIn, bool brutto) {
    const QString cikkszam = cikkszamIn.left(15);
    const QString nev = nevIn.left(50);
    const QString megj = megjIn.left(255);
    const QString vtsz = vtszIn.left(25);
    const QString kategoria = kategoriaIn.left(10);
    const QString gariido = gariidoIn.left(50);
    // The code the server holds is the one the line gets; an unknown code
    // becomes an item of the default unit first.
    masterdata::LineItem item;
    item.code = cikkszam;
    item.name = nev;
    item.name2 = megj;
    // A new item is priced net: a gross price is turned net at its code's rate.
    item.net = brutto ? BeirtAr{ar, true}.netto(afakodKulcs(afakod)) : ar;
    item.vatCode = afakod;
    item.unit = Beall.Alapmert;
    item.tariff = vtsz;
    item.category = kategoria;
    item.warranty = gariido;
    const int kod = sorAfakod(afakod, doc_.reverseCharge, doc_.vatLiable, doc_.country);
    // The flag of a VAT code taken from imported text makes no difference
    // here: the code given is the line's, and 0 takes the item's.
    (void)afakodKell;
    // A new item and the line that takes it are stored together or not at all.
    bool added = false;
    // The work is named by the number the editor holds: no header read a line.
    if (!lineStore_)
        lineStore_ = std::make_shared<docdata::DocumentStore>();
    db::runTransaction(szlaMunka(szla_, doc_.numberText, QStringLiteral("tételének felvétele")),
                       [&] {
                           added = false;
                           const QString code = masterdata::itemForLine(item);
                           if (code.isEmpty())
                               return;
                           szlaSorHozza(szla_, kod, code, nev, QString(), db, ar, 0, megj, brutto,
                                        lineStore_.get());
                           added = true;
                       });
    return added;
}

bool Tfrm_Mozgas::UjSor() {
    QString vat = doc_.currency;
    if (vat.isEmpty())
        vat = Beall.Alapvat.isEmpty() ? QStringLiteral("HUF") : Beall.Alapvat;
    const int szint = doc_.priceCategory;
    TCikk cikk;
    QString kod;
    valasztCikk(QString(), cikk, szint, vat, kod);
    // The header was saved before the lines were added (mentElotte): the
    // discount is the one the editor holds.
    Decimal kedv = doc_.discount;
    Decimal kulcs = cikk.Afakulcs;
    if (!afas_ || cikk.Tm || letterKind_ == LetterKind::ZeroVatLines)
        kulcs = 0;
    const Result<KindFlags> flags = kindFlags(kind_);
    if (!flags) {
        msgError(flags.error(), this);
        return false;
    }
    const bool negativ = flags.value().has(KindFlag::ModifiesItems);
    if (negativ)
        kedv = 0;
    if (kod.isEmpty())
        return false;
    Decimal db = 1;
    QString nev = cikk.Cikkszam_nev;
    QString megj;
    BeirtAr ar;
    bool arKesz = false;
    if (negativ) {
        db = -1;
        if (!bekerSzam(QStringLiteral("Mennyiség"),
                       QStringLiteral("Add meg a mennyiséget (NEGATÍV)"), db))
            return false;
    } else if (cikk.Osszarmegad) {
        Decimal ossz = 0;
        if (!bekerSzam(QStringLiteral("Mennyiség"), QStringLiteral("Add meg a teljes árat"), ossz))
            return false;
        if (cikk.Netto.isZero()) {
            msgError(QStringLiteral("A termék nettó ára 0, a mennyiség nem számolható."), this);
            return false;
        }
        // The quantity to the three decimals a line holds: the net total
        // (a gross one without its VAT) over the net price.
        if (!Beall.Alapnetto)
            db = (ossz * Decimal(100)).dividedBy(cikk.Netto * (Decimal(100) + kulcs), 3);
        else
            db = ossz.dividedBy(cikk.Netto, 3);
        ar = {cikk.Netto, false};
        arKesz = true;
    } else {
        if (kind_ == DocKind::Advance)
            nev += QStringLiteral(" előleg");
        megj = cikk.Cikkszam_nev2;
        if (!inpSzamSzovegAblak(QStringLiteral("Mennyiség"),
                                QStringLiteral("Add meg a mennyiséget!"), db, nev, megj,
                                QStringLiteral("Termék neve"), QStringLiteral("Megjegyzés")))
            return false;
    }
    if (!arKesz) {
        // The document's discount off the net price, exact; with prices
        // kept gross (and a rate) the item's gross price less the discount.
        const Decimal maradek = (Decimal(100) - kedv) * Decimal::fromUnits(1, 2);
        const Decimal netto = (cikk.Netto * maradek).rounded(6);
        if (!Beall.Alapnetto && !kulcs.isZero())
            ar = {(cikk.Brutto * maradek).rounded(6), true};
        else
            ar = {netto, false};
        if (Beall.Alaparmodosit) {
            bool netEntry = Beall.Alapnetto;
            if (!inpBrutNetAr(QStringLiteral("Ár"), netto, ar, netEntry, kulcs, penzFormat()))
                return false;
        }
    }
    if (!SorFelvesz(kod, nev, megj, db, ar.ar, false, cikk.Afakod, QString(), QString(), QString(),
                    ar.brutto))
        return false;
    sorokNyit(0);
    if (sorCount() > 0)
        setCurrentSor(lines_->lines().last().line);
    OsszegFrissit();
    return true;
}

bool Tfrm_Mozgas::mentElotte() {
    if (FejMent())
        return true;
    AllapotBeallit(DocState::Booked);
    return false;
}

void Tfrm_Mozgas::ujSorok() {
    if (!mentElotte())
        return;
    while (UjSor()) {
    }
    if (doc_.country == QLatin1String("HU"))
        szlaCsomBeallit(szla_);
}

void Tfrm_Mozgas::torol() {
    if (!mentElotte())
        return;
    const int sor = currentSor();
    if (sor <= 0)
        return;
    if (!msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    docdata::DocumentStore().deleteLine(szla_, sor);
    sorokNyit(qMin(sor, sorCount() - 1));
    OsszegFrissit();
}

void Tfrm_Mozgas::megjegyzes() {
    if (!mentElotte())
        return;
    const int sor = currentSor();
    if (sor <= 0)
        return;
    QString t = sorRekord(grid_->currentIndex().row())->remark;
    if (!bekerSzoveg(QStringLiteral("Megjegyzés"), QStringLiteral("Add meg a megjegyzést"), t, true,
                     columnLengthOf(QStringLiteral("szla_sor1"), QStringLiteral("megjegyzes"))))
        return;
    docdata::DocumentStore().setLineText(szla_, sor, docdata::LineText::Remark, t);
    sorokNyit(sor);
}

void Tfrm_Mozgas::nevAtiras() {
    if (!mentElotte())
        return;
    const int sor = currentSor();
    if (sor <= 0)
        return;
    QString t = sorRekord(grid_->currentIndex().row())->name;
    if (!bekerSzoveg(QStringLiteral("Név megadás"), QStringLiteral("Add meg a megnevezést"), t,
                     true,
                     columnLengthOf(QStringLiteral("szla_sor1"), QStringLiteral("cikkszam_nev"))))
        return;
    docdata::DocumentStore().setLineText(szla_, sor, docdata::LineText::Name, t);
    sorokNyit(sor);
}

void Tfrm_Mozgas::ujAr() {
    if (!mentElotte())
        return;
    const int sor = currentSor();
    if (sor <= 0)
        return;
    const docdata::DocumentLine* l = sorRekord(grid_->currentIndex().row());
    const Decimal p = l->unitPrice;
    const Decimal r = l->vatRate;
    bool netEntry = Beall.Alapnetto;
    BeirtAr uj;
    if (!inpBrutNetAr2(QStringLiteral("Ár megadás"), QStringLiteral("Add meg az árat!"), p, uj, r,
                       netEntry, penzFormat()))
        return;
    // The per-unit VAT and gross follow from the line's own rate.
    docdata::DocumentStore().setLinePrice(szla_, sor, uj.ar, uj.brutto);
    sorokNyit(sor);
    OsszegFrissit();
}

void Tfrm_Mozgas::ujMennyiseg() {
    if (!mentElotte())
        return;
    const int sor = currentSor();
    if (sor <= 0)
        return;
    Decimal db = sorRekord(grid_->currentIndex().row())->quantity;
    if (!bekerSzam(QStringLiteral("Mennyiség megadás"), QStringLiteral("Add meg a mennyiséget!"),
                   db))
        return;
    docdata::DocumentStore().setLineQuantity(szla_, sor, db);
    sorokNyit(sor);
    OsszegFrissit();
}

void Tfrm_Mozgas::fel() {
    if (!mentElotte())
        return;
    const int n = currentSor();
    if (n <= 1)
        return;
    docdata::DocumentStore().swapLines(szla_, n - 1, n);
    sorokNyit(n - 1);
}

void Tfrm_Mozgas::le() {
    if (!mentElotte())
        return;
    const int n = currentSor();
    if (n <= 0 || n >= sorCount())
        return;
    docdata::DocumentStore().swapLines(szla_, n, n + 1);
    sorokNyit(n + 1);
}

namespace {

// Adds a line of a fee item named by a setting; nothing when it does not load.
bool dijSor(Tfrm_Mozgas* w, const QString& kod) {
    TCikk c;
    if (kod.isEmpty() || !cikkBetolt(kod, c))
        return false;
    return w->SorFelvesz(c.Cikkszam, c.Cikkszam_nev, c.Cikkszam_nev2, 1, c.Netto, false, c.Afakod,
                         QString(), QString(), QString());
}

} // namespace

void Tfrm_Mozgas::szalldij() {
    if (!mentElotte())
        return;
    if (dijSor(this, Beall.Szalldijcikk)) {
        sorokNyit(sorCount() + 1);
        setCurrentSor(sorCount());
        OsszegFrissit();
    }
}

void Tfrm_Mozgas::utanvet() {
    if (!mentElotte())
        return;
    if (dijSor(this, Beall.Utanvetcikk)) {
        sorokNyit(sorCount() + 1);
        setCurrentSor(sorCount());
        OsszegFrissit();
    }
}

void Tfrm_Mozgas::kedvSzazalek() {
    if (!mentElotte())
        return;
    TCikk c;
    if (Beall.Kedvcikk.isEmpty() || !cikkBetolt(Beall.Kedvcikk, c))
        return;
    Decimal p = 0;
    if (!bekerSzam(QStringLiteral("Kedvezmény %"), QStringLiteral("Add meg a kedvezmény %-ot"), p))
        return;
    OsszegFrissit();
    // The percentage of the net total, exact (the price column keeps six
    // decimals).
    const Decimal ar = (doc_.net * p * Decimal::fromUnits(1, 2)).rounded(6);
    if (SorFelvesz(c.Cikkszam, c.Cikkszam_nev, c.Cikkszam_nev2, -1, ar, false, c.Afakod, QString(),
                   QString(), QString())) {
        sorokNyit(0);
        setCurrentSor(sorCount());
        OsszegFrissit();
    }
}

void Tfrm_Mozgas::kedvOsszeg() {
    if (!mentElotte())
        return;
    TCikk c;
    if (Beall.Kedvcikk.isEmpty() || !cikkBetolt(Beall.Kedvcikk, c))
        return;
    BeirtAr ar;
    bool netEntry = Beall.Alapnetto;
    if (!inpBrutNetAr2(QStringLiteral("Kedvezmény"),
                       QStringLiteral("Add meg a kedvezmény összegét"), Decimal(), ar, c.Afakulcs,
                       netEntry, penzFormat()))
        return;
    if (SorFelvesz(c.Cikkszam, c.Cikkszam_nev, c.Cikkszam_nev2, -1, ar.ar, false, c.Afakod,
                   QString(), QString(), QString(), ar.brutto)) {
        sorokNyit(0);
        setCurrentSor(sorCount());
        OsszegFrissit();
    }
}

void Tfrm_Mozgas::adattorloKod() {
    const int sor = currentSor();
    if (sor <= 0)
        return;
    QString t = sorRekord(grid_->currentIndex().row())->eraseCode;
    if (!bekerSzoveg(QStringLiteral("Adattörlő kód"),
                     QStringLiteral("Add meg a készülék adattörlő kódját!"), t, false, 25))
        return;
    docdata::DocumentStore().setLineText(szla_, sor, docdata::LineText::EraseCode, t.toUpper());
    sorokNyit(sor);
}

QString Tfrm_Mozgas::vagolapSzoveg() const {
    QStringList out;
    const QString f = QStringLiteral("###########0.00000");
    for (const docdata::DocumentLine& l : lines_->lines())
        out << l.item + QLatin1Char('|') + formatFloatDelphi(f, l.quantity) + QLatin1Char('|') +
                   formatFloatDelphi(f, l.unitPrice) + QLatin1Char('|') +
                   QString::number(l.vatCode) + QLatin1Char('|') + l.name + QLatin1Char('|') +
                   l.remark + QLatin1Char('|') + l.category + QLatin1Char('|') + l.tariff +
                   QLatin1Char('|');
    return out.join(QStringLiteral("\r\n"));
}

// The output commands save the header first, as every line command does. A
// booked document's save refuses with nothing to save; its lines are put out
// all the same, since putting them out changes nothing.
void Tfrm_Mozgas::masol() {
    if (!mentElotte() && !konyveltDb().valueOr(false))
        return;
    QApplication::clipboard()->setText(vagolapSzoveg());
}

QString Tfrm_Mozgas::sorLekerdezes() const {
    // A draft shows its draft lines, a booked document its booked ones.
    const QString table = konyveltSorok_ ? QStringLiteral("szla_sor") : QStringLiteral("szla_sor1");
    return QStringLiteral("SELECT s.*, c.kategoria, s.egysar * (1 + s.afakulcs / 100) AS "
                          "brutegysar, s.db * s.egysar AS ossz_netto, s.db * s.egysar * "
                          "(s.afakulcs / 100) AS ossz_afa, s.db * s.egysar * (1 + s.afakulcs / "
                          "100) AS ossz_brutto FROM %1 s LEFT JOIN cikkszam c ON (c.cikkszam = "
                          "s.cikkszam) WHERE s.szla = %2 ORDER BY s.szla, s.sor")
        .arg(table)
        .arg(szla_);
}

void Tfrm_Mozgas::excelbe() {
    if (!mentElotte() && !konyveltDb().valueOr(false))
        return;
    const QString sql = sorLekerdezes();
    const QString table = konyveltSorok_ ? QStringLiteral("szla_sor") : QStringLiteral("szla_sor1");
    hataroltExportSql(
        sql, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE szla = %2").arg(table).arg(szla_),
        QString(), false, this);
}

// The editor's "Sorok import": the dialog, then every line read through SorFelvesz; the lines
// not added are shown as "Hibás sorok".
QStringList Tfrm_Mozgas::sorImport() {
    if (!FejMent())
        return {};
    QString text, file;
    sorImportAblak(text, &file);
    if (text.trimmed().isEmpty())
        return {};
    TSorImportKorulmeny k;
    k.elojel = kind_ == DocKind::Corrective ? -1 : 1;
    k.nullaAfa = isYes(fej(QStringLiteral("fa"))) || isNo(fej(QStringLiteral("afas")));
    k.adomentes = Beall.Adomentes;
    k.alapAfakod = Beall.Alapafakod;
    const int rend = qBound(0, Beall.SHImpRend, 2);
    TSorImportOlvasas r = sorImportOlvas(text, rend, Beall.SHMezo, k);
    const int ugyfel = fej(QStringLiteral("ugyfel")).toInt();
    docdata::DocumentStore store;
    for (const TSorImportSor& s : r.sorok) {
        const Decimal ar = s.ar ? *s.ar : ugyfelCikkAr(ugyfel, s.cikkszam);
        // Without a code from the text the item's own code is the line's.
        if (!SorFelvesz(s.cikkszam, s.nev, s.megj, s.db, ar, s.afakodKell,
                        s.afakodKell ? s.afakod : 0, s.vtsz, s.kategoria, s.gariido)) {
            r.hibak << QStringLiteral("Nem létező cikkszám: %1/ %2").arg(s.index).arg(s.cikkszam);
            continue;
        }
        if (s.adattorlo.isEmpty() && s.gyszamok.isEmpty())
            continue;
        const docdata::DocumentRead head = store.read(szla_);
        // The line was added; its codes wait for a row the program can read.
        if (!head.ok()) {
            r.hibak << QStringLiteral("%1/ %2: %3").arg(s.index).arg(s.cikkszam, head.error());
            continue;
        }
        const int sor = head.value() ? head.value()->draftLines : 0;
        if (sor <= 0)
            continue;
        if (!s.adattorlo.isEmpty())
            store.setLineText(szla_, sor, docdata::LineText::EraseCode, s.adattorlo);
        docdata::SerialStore().add(szla_, sor, s.gyszamok);
    }
    if (!r.hibak.isEmpty()) {
        QStringList lines = r.hibak;
        getMemoLines(QStringLiteral("Hibás sorok"), lines);
    }
    store.recompute(szla_);
    if (fej(QStringLiteral("szla_orsz")).toString() == QLatin1String("HU"))
        szlaCsomBeallit(szla_);
    if (const Result<void> loaded = betolt(); !loaded.ok())
        msgError(loaded.error(), this);
    OsszegFrissit();
    // The file goes to the archive only once its lines are stored.
    if (!file.isEmpty())
        sorImportArchival(file);
    return r.hibak;
}
