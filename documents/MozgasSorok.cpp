// The document editor's lines: the line grid and the commands that add, change, move and delete
// lines.
#include "documents/MozgasSorok.h"
#include "documents/Mozgas.h"

#include "documents/BizValaszto.h"
#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/KindProperties.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/ItemForLine.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

void SorFormatModel::setFormats(const QString& penz, const QString& mennyiseg) {
    if (penz == penz_ && mennyiseg == mennyiseg_)
        return;
    penz_ = penz;
    mennyiseg_ = mennyiseg;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant SorFormatModel::data(const QModelIndex& index, int role) const {
    const int col = index.column();
    const bool szam = col >= 2 && col <= 6;
    if (role == Qt::TextAlignmentRole && szam)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || !szam)
        return QIdentityProxyModel::data(index, role);
    const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
    if (v.isNull())
        return QString();
    // The query reads its decimals as text: shown exactly as stored.
    const Decimal x = Decimal::FromVariant(v);
    if (col == 2)
        return FormatFloatDelphi(QStringLiteral("0.##"), x);
    return FormatFloatDelphi(col == 4 ? mennyiseg_ : penz_, x);
}

// ---- lines ----

void Tfrm_Mozgas::sorTablaValt() {
    sorTabla_ = QStringLiteral("szla_sor1");
}

void Tfrm_Mozgas::sorokNyit(int locateSor) {
    lines_->setQuery(docdata::DocumentStore().lineGridQuery(
        szla_, sorTabla_ == QLatin1String("szla_sor"), !Beall.Alapnetto));
    if (lines_->lastError().isValid())
        throw SqlError::fromQt(lines_->lastError());
    while (lines_->canFetchMore())
        lines_->fetchMore();
    static const char* captions[] = {"Sor",       "Megnevezés", "Áfakulcs", "Egységár",
                                     "Mennyiség", "Nettó",      "Bruttó"};
    for (int i = 0; i < 7; ++i)
        lines_->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(captions[i]));
    for (int i = 7; i < lines_->columnCount(); ++i)
        grid_->setColumnHidden(i, true);
    if (locateSor > 0)
        setCurrentSor(locateSor);
    else if (sorCount() > 0)
        grid_->setCurrentIndex(sorFormat_->index(0, 1));
    resizeColumns();
}

int Tfrm_Mozgas::sorCount() const {
    return lines_->rowCount();
}

int Tfrm_Mozgas::currentSor() const {
    const int row = grid_->currentIndex().row();
    if (row < 0 || row >= sorCount())
        return 0;
    return lines_->record(row).value(QStringLiteral("sor")).toInt();
}

void Tfrm_Mozgas::setCurrentSor(int sor) {
    for (int r = 0; r < sorCount(); ++r) {
        if (lines_->record(r).value(QStringLiteral("sor")).toInt() == sor) {
            grid_->setCurrentIndex(sorFormat_->index(r, 1));
            return;
        }
    }
}

QVariant Tfrm_Mozgas::sorValue(int row, const QString& field) const {
    if (row < 0 || row >= sorCount())
        return QVariant();
    return lines_->record(row).value(field);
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
    item.net = brutto ? BeirtAr{ar, true}.netto(AfakodKulcs(afakod)) : ar;
    item.vatCode = afakod;
    item.unit = Beall.Alapmert;
    item.tariff = vtsz;
    item.category = kategoria;
    item.warranty = gariido;
    int kod = afakod;
    if (isYes(mem_.value(QStringLiteral("fa"))))
        kod = Beall.Afakod_fa;
    if (isNo(mem_.value(QStringLiteral("afas"))) &&
        mem_.value(QStringLiteral("szla_orsz")).toString() != QLatin1String("HU"))
        kod = Beall.Afakod_eu;
    // The flag of a VAT code taken from imported text makes no difference
    // here: the code given is the line's, and 0 takes the item's.
    (void)afakodKell;
    // A new item and the line that takes it are stored together or not at all.
    bool added = false;
    db::RunTransaction(SzlaMunka(szla_, QStringLiteral("tételének felvétele")), [&] {
        added = false;
        const QString code = masterdata::ItemForLine(item);
        if (code.isEmpty())
            return;
        SzlaSorHozza(szla_, kod, code, nev, QString(), db, ar, 0, megj, brutto);
        added = true;
    });
    return added;
}

bool Tfrm_Mozgas::UjSor() {
    QString vat = mem_.value(QStringLiteral("vat")).toString();
    if (vat.isEmpty())
        vat = Beall.Alapvat.isEmpty() ? QStringLiteral("HUF") : Beall.Alapvat;
    const int szint = VarIntDef(mem_.value(QStringLiteral("arkat")), 0);
    TCikk cikk;
    QString kod;
    Valasztok().cikk(QString(), cikk, szint, vat, kod);
    const std::optional<docdata::Document> fej = docdata::DocumentStore().read(szla_);
    Decimal kedv = fej ? fej->discount : Decimal();
    Decimal kulcs = cikk.Afakulcs;
    if (!afas_ || cikk.Tm || szlatip_ == QLatin1String("M"))
        kulcs = 0;
    const bool negativ = kindHas(szlatip_, KindFlag::ModifiesItems);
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
        if (!Valasztok().szam(QStringLiteral("Mennyiség"),
                              QStringLiteral("Add meg a mennyiséget (NEGATÍV)"), db))
            return false;
    } else if (cikk.Osszarmegad) {
        Decimal ossz = 0;
        if (!Valasztok().szam(QStringLiteral("Mennyiség"), QStringLiteral("Add meg a teljes árat"),
                              ossz))
            return false;
        if (cikk.Netto.isZero()) {
            MsgError(QStringLiteral("A termék nettó ára 0, a mennyiség nem számolható."), this);
            return false;
        }
        // The quantity to the three decimals a line holds: the net total
        // (a gross one without its VAT) over the net price.
        if (!Beall.Alapnetto)
            db = (ossz * Decimal(100)).DividedBy(cikk.Netto * (Decimal(100) + kulcs), 3);
        else
            db = ossz.DividedBy(cikk.Netto, 3);
        ar = {cikk.Netto, false};
        arKesz = true;
    } else {
        if (isKind(szlatip_, DocKind::Advance))
            nev += QStringLiteral(" előleg");
        megj = cikk.Cikkszam_nev2;
        if (!InpSzamSzovegAblak(QStringLiteral("Mennyiség"),
                                QStringLiteral("Add meg a mennyiséget!"), db, nev, megj,
                                QStringLiteral("Termék neve"), QStringLiteral("Megjegyzés")))
            return false;
    }
    if (!arKesz) {
        // The document's discount off the net price, exact; with prices
        // kept gross (and a rate) the item's gross price less the discount.
        const Decimal maradek = (Decimal(100) - kedv) * Decimal::FromUnits(1, 2);
        const Decimal netto = (cikk.Netto * maradek).Rounded(6);
        if (!Beall.Alapnetto && !kulcs.isZero())
            ar = {(cikk.Brutto * maradek).Rounded(6), true};
        else
            ar = {netto, false};
        if (Beall.Alaparmodosit) {
            bool netEntry = Beall.Alapnetto;
            if (!InpBrutNetAr(QStringLiteral("Ár"), netto, ar, netEntry, kulcs, penzFormat()))
                return false;
        }
    }
    if (!SorFelvesz(kod, nev, megj, db, ar.ar, false, cikk.Afakod, QString(), QString(), QString(),
                    ar.brutto))
        return false;
    sorokNyit(0);
    if (sorCount() > 0)
        setCurrentSor(lines_->record(sorCount() - 1).value(QStringLiteral("sor")).toInt());
    OsszegFrissit();
    return true;
}

bool Tfrm_Mozgas::mentElotte() {
    if (FejMent())
        return true;
    AllapotBeallit(toSql(DocState::Booked));
    return false;
}

void Tfrm_Mozgas::ujSorok() {
    if (!mentElotte())
        return;
    while (UjSor()) {
    }
    if (mem_.value(QStringLiteral("szla_orsz")).toString() == QLatin1String("HU"))
        SzlaCsomBeallit(szla_);
}

void Tfrm_Mozgas::torol() {
    if (!mentElotte())
        return;
    const int sor = currentSor();
    if (sor <= 0)
        return;
    if (!MsgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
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
    QString t = sorValue(grid_->currentIndex().row(), QStringLiteral("megjegyzes")).toString();
    if (!Valasztok().szoveg(QStringLiteral("Megjegyzés"), QStringLiteral("Add meg a megjegyzést"),
                            t, true,
                            ColumnWidth(QStringLiteral("szla_sor1"), QStringLiteral("megjegyzes"))))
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
    QString t = sorValue(grid_->currentIndex().row(), QStringLiteral("cikkszam_nev")).toString();
    if (!Valasztok().szoveg(
            QStringLiteral("Név megadás"), QStringLiteral("Add meg a megnevezést"), t, true,
            ColumnWidth(QStringLiteral("szla_sor1"), QStringLiteral("cikkszam_nev"))))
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
    const int row = grid_->currentIndex().row();
    const Decimal p = Decimal::FromVariant(sorValue(row, QStringLiteral("egysar")));
    const Decimal r = Decimal::FromVariant(sorValue(row, QStringLiteral("afakulcs")));
    bool netEntry = Beall.Alapnetto;
    BeirtAr uj;
    if (!InpBrutNetAr2(QStringLiteral("Ár megadás"), QStringLiteral("Add meg az árat!"), p, uj, r,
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
    Decimal db = Decimal::FromVariant(sorValue(grid_->currentIndex().row(), QStringLiteral("db")));
    if (!Valasztok().szam(QStringLiteral("Mennyiség megadás"),
                          QStringLiteral("Add meg a mennyiséget!"), db))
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
    if (kod.isEmpty() || !CikkBetolt(kod, c))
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
    if (Beall.Kedvcikk.isEmpty() || !CikkBetolt(Beall.Kedvcikk, c))
        return;
    Decimal p = 0;
    if (!Valasztok().szam(QStringLiteral("Kedvezmény %"),
                          QStringLiteral("Add meg a kedvezmény %-ot"), p))
        return;
    OsszegFrissit();
    // The percentage of the net total, exact (the price column keeps six
    // decimals).
    const Decimal ar =
        (Decimal::FromVariant(mem_.value(QStringLiteral("netto"))) * p * Decimal::FromUnits(1, 2))
            .Rounded(6);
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
    if (Beall.Kedvcikk.isEmpty() || !CikkBetolt(Beall.Kedvcikk, c))
        return;
    BeirtAr ar;
    bool netEntry = Beall.Alapnetto;
    if (!InpBrutNetAr2(QStringLiteral("Kedvezmény"),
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
    QString t = sorValue(grid_->currentIndex().row(), QStringLiteral("adattorlokod")).toString();
    if (!Valasztok().szoveg(QStringLiteral("Adattörlő kód"),
                            QStringLiteral("Add meg a készülék adattörlő kódját!"), t, false, 25))
        return;
    docdata::DocumentStore().setLineText(szla_, sor, docdata::LineText::EraseCode, t.toUpper());
    sorokNyit(sor);
}

QString Tfrm_Mozgas::vagolapSzoveg() const {
    QStringList out;
    const QString f = QStringLiteral("###########0.00000");
    for (int r = 0; r < sorCount(); ++r) {
        const QSqlRecord rec = lines_->record(r);
        out << rec.value(QStringLiteral("cikkszam")).toString() + QLatin1Char('|') +
                   FormatFloatDelphi(f, Decimal::FromVariant(rec.value(QStringLiteral("db")))) +
                   QLatin1Char('|') +
                   FormatFloatDelphi(f, Decimal::FromVariant(rec.value(QStringLiteral("egysar")))) +
                   QLatin1Char('|') + rec.value(QStringLiteral("afakod")).toString() +
                   QLatin1Char('|') + rec.value(QStringLiteral("cikkszam_nev")).toString() +
                   QLatin1Char('|') + rec.value(QStringLiteral("megjegyzes")).toString() +
                   QLatin1Char('|') + rec.value(QStringLiteral("kategoria")).toString() +
                   QLatin1Char('|') + rec.value(QStringLiteral("vtsz")).toString() +
                   QLatin1Char('|');
    }
    return out.join(QStringLiteral("\r\n"));
}

void Tfrm_Mozgas::masol() {
    QApplication::clipboard()->setText(vagolapSzoveg());
}
