// The CMR consignment note editor, by the numbered boxes of the form.
#include "documents/Cmr.h"

#include "documents/AblakSeged.h"
#include "documents/DocumentOutput.h"
#include "documents/data/CmrStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/Seged.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Spaces are removed and a comma becomes a point before parsing, and an empty text counts as 0;
// example: " 1 234,50 " becomes "1234.50". Only plain spaces are removed.
std::optional<Decimal> parseAmount(const QString& s) {
    QString t = s.trimmed();
    t.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t.isEmpty() ? QStringLiteral("0") : t);
}

} // namespace

// The row is read once; each input's object name is its column name, which is also its key in
// fields_ and in the map ment stores.
Tfrm_Cmr::Tfrm_Cmr(int cmr, QWidget* parent) : QDialog(parent), cmr_(cmr) {
    setObjectName(QStringLiteral("Tfrm_Cmr"));
    setWindowTitle(QStringLiteral("CMR"));
    const QVariantMap row = docdata::CmrStore().read(cmr);
    auto* main = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    main->addWidget(bar);
    auto command = [&](const char* name, const QString& caption, const QKeySequence& key,
                       std::function<void()> run) {
        ablakParancs(this, bar, name, caption, key, std::move(run));
    };
    // Each command also records window and action name in LastAction; Escape accepts, which goes
    // through done and so stores the changes.
    command("aKonyvel", QStringLiteral("Könyvel"), Qt::Key_F8, [this] { konyvel(); });
    command("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P),
            [this] { nyomtat(true); });
    command("aNyomKep", QStringLiteral("Nyom.kép"), QKeySequence(Qt::CTRL | Qt::Key_K),
            [this] { nyomtat(false); });
    command("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { accept(); });

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* body = new QWidget(area);
    auto* grid = new QGridLayout(body);
    area->setWidget(body);
    main->addWidget(area, 1);
    // The sequence number is padded to seven digits, e.g. 42 shows as CMR0000042.
    main->addWidget(
        new QLabel(QStringLiteral("CMR%1").arg(row.value(QStringLiteral("sorszam")).toInt(), 7, 10,
                                               QLatin1Char('0')),
                   this));

    // r counts the body grid's rows; each box takes the next one across both columns, so boxes
    // appear in the order they are built.
    int r = 0;
    auto box = [&](const QString& number, const QString& caption) {
        auto* g = new QGroupBox(number + QStringLiteral("  ") + caption, body);
        grid->addWidget(g, r++, 0, 1, 2);
        return new QGridLayout(g);
    };
    auto memo = [&](QGridLayout* l, const char* col) {
        auto* e = new QPlainTextEdit(row.value(QString::fromLatin1(col)).toString(), this);
        e->setObjectName(QString::fromLatin1(col));
        e->setMaximumHeight(70);
        l->addWidget(e, l->rowCount(), 0, 1, 4);
        fields_.insert(e->objectName(), e);
    };
    // At 0 starts a new row of the box; 1 and 2 go on its last row, each label and edit pair two
    // columns further right, as box 6 uses.
    auto edit = [&](QGridLayout* l, const char* col, const QString& caption, int at) {
        auto* e = new QLineEdit(row.value(QString::fromLatin1(col)).toString(), this);
        e->setObjectName(QString::fromLatin1(col));
        const int line = at == 0 ? l->rowCount() : l->rowCount() - 1;
        l->addWidget(new QLabel(caption, this), line, at * 2);
        l->addWidget(e, line, at * 2 + 1);
        fields_.insert(e->objectName(), e);
        return e;
    };
    memo(box(QStringLiteral("1"), QStringLiteral("Feladó")), "felado1");
    memo(box(QStringLiteral("2"), QStringLiteral("Átvevő")), "atvevo_2");
    memo(box(QStringLiteral("3"), QStringLiteral("Áru kiszolgálás helye")), "arukiszhely_3");
    memo(box(QStringLiteral("4"), QStringLiteral("Áru átvételének helye")), "aruatvethely_4");
    memo(box(QStringLiteral("5"), QStringLiteral("Mellékelt okmányok")), "mellokmany_5");
    {
        QGridLayout* l = box(QStringLiteral("6"), QStringLiteral("Veszélyes áru"));
        edit(l, "veszely_osztaly6", QStringLiteral("Osztály"), 0);
        edit(l, "veszely_szam6", QStringLiteral("Szám"), 1);
        edit(l, "veszely_betu6", QStringLiteral("Betű"), 2);
    }
    memo(box(QStringLiteral("13"), QStringLiteral("Rendelkezés")), "rendelkezes_13");
    edit(box(QStringLiteral("14"), QStringLiteral("Visszatérítés")), "visszaterites_14", QString(),
         0);
    {
        QGridLayout* l = box(QStringLiteral("15"), QStringLiteral("Fuvardíjfizetés"));
        // Each freight-payment check box goes into the next column of its row and is checked only
        // for "I".
        for (const auto& [col, cap] : {std::pair{"bermentve_15", "Bérmentve"},
                                       std::pair{"bermentesitve_15", "Bérmentesítve"}}) {
            auto* c = new QCheckBox(QString::fromUtf8(cap), this);
            c->setObjectName(QString::fromLatin1(col));
            c->setChecked(row.value(QString::fromLatin1(col)).toString() == QLatin1String("I"));
            l->addWidget(c, 0, l->columnCount());
            fields_.insert(c->objectName(), c);
        }
    }
    memo(box(QStringLiteral("16"), QStringLiteral("Fuvarozó")), "fuvaros1_16");
    memo(box(QStringLiteral("17"), QStringLiteral("További fuvarozó")), "fuvaros2_17");
    memo(box(QStringLiteral("18"), QStringLiteral("Fenntartás")), "fenntartas_18");
    {
        QGridLayout* l = box(QStringLiteral("19"), QStringLiteral("Fizetendő"));
        l->addWidget(new QLabel(QStringLiteral("Feladó"), this), 0, 1);
        l->addWidget(new QLabel(QStringLiteral("Átvevő"), this), 0, 2);
        // Row 1 holds each payer's currency, column 1 the sender's and column 2 the consignee's.
        for (int p = 1; p <= 2; ++p) {
            auto* e =
                new QLineEdit(row.value(QStringLiteral("fizpenznem_19%1").arg(p)).toString(), this);
            e->setObjectName(QStringLiteral("fizpenznem_19%1").arg(p));
            l->addWidget(e, 1, p);
            fields_.insert(e->objectName(), e);
        }
        const QStringList rows = {QStringLiteral("Fuvardíj"), QStringLiteral("Kedv."),
                                  QStringLiteral("Egyenleg"), QStringLiteral("Kiegészítő"),
                                  QStringLiteral("Egyéb"),    QStringLiteral("Összesen")};
        for (int n = 1; n <= 6; ++n) {
            l->addWidget(new QLabel(rows.at(n - 1), this), n + 1, 0);
            for (int p = 1; p <= 2; ++p) {
                // Column names carry row n then payer p, e.g. the consignee's balance is
                // fizetendo_1932.
                const QString col = QStringLiteral("fizetendo_19%1%2").arg(n).arg(p);
                const Decimal v = Decimal::fromVariant(row.value(col));
                // Rows 3 and 6 are computed labels in totals_, not inputs; being outside fields_,
                // ment does not send them and applyState does not lock them.
                if (n == 3 || n == 6) {
                    auto* t = new QLabel(shownNumber(QStringLiteral("0.00"), v), this);
                    t->setObjectName(col);
                    totals_.insert(col, t);
                    l->addWidget(t, n + 1, p);
                } else {
                    auto* e = new QLineEdit(shownNumber(QString(), v), this);
                    e->setObjectName(col);
                    fields_.insert(col, e);
                    l->addWidget(e, n + 1, p);
                    // Leaving an amount field recomputes both payers' balance and total.
                    connect(e, &QLineEdit::editingFinished, this, [this] { recompute(); });
                }
            }
        }
    }
    memo(box(QStringLiteral("20"), QStringLiteral("Külön megállapodás")), "kulmegall_20");
    {
        QGridLayout* l = box(QStringLiteral("21"), QStringLiteral("Kiállítás"));
        edit(l, "kiallitas_hely_21", QStringLiteral("Kiállítás helye"), 0);
        // The time is kept as a QVariant so an unset time stays null when stored.
        idoValue_ = row.value(QStringLiteral("kiallitas_ido_21"));
        ido_ = new QLabel(this);
        ido_->setObjectName(QStringLiteral("kiallitas_ido_21"));
        auto* pick = new QPushButton(QStringLiteral("..."), this);
        pick->setObjectName(QStringLiteral("IdoValaszt"));
        l->addWidget(new QLabel(QStringLiteral("Ideje"), this), 1, 0);
        l->addWidget(ido_, 1, 1);
        l->addWidget(pick, 1, 2);
        fields_.insert(QStringLiteral("IdoValaszt"), pick);
        connect(pick, &QPushButton::clicked, this, [this] {
            QDialog d(this);
            d.setWindowTitle(QStringLiteral("Ideje"));
            auto* lay = new QVBoxLayout(&d);
            // The picker starts at the current time when none is set; only OK changes the stored
            // time.
            auto* dt = new QDateTimeEdit(
                idoValue_.isNull() ? QDateTime::currentDateTime() : idoValue_.toDateTime(), &d);
            dt->setCalendarPopup(true);
            lay->addWidget(dt);
            auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
            lay->addWidget(bb);
            connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
            connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
            if (d.exec() == QDialog::Accepted)
                setKiallitasIdo(dt->dateTime());
        });
        // A null value gives an invalid date-time, which leaves the label empty.
        setKiallitasIdo(idoValue_.toDateTime());
    }
    {
        QGridLayout* l = box(QStringLiteral("25"), QStringLiteral("Jármű"));
        for (int v = 1; v <= 2; ++v) {
            l->addWidget(new QLabel(QStringLiteral("Jármű"), this), v, 0);
            for (const auto& [col, at] : {std::pair{"jarmu_25", 1}, std::pair{"rendszam_25", 3},
                                          std::pair{"raksuly_25", 5}}) {
                const QString name = QString::fromLatin1(col) + QString::number(v);
                auto* e = new QLineEdit(
                    col[0] == 'r' && col[1] == 'a'
                        ? shownNumber(QString(), Decimal::fromVariant(row.value(name)))
                        : row.value(name).toString(),
                    this);
                e->setObjectName(name);
                l->addWidget(new QLabel(at == 3   ? QStringLiteral("Rendszám")
                                        : at == 5 ? QStringLiteral("Raksúly")
                                                  : QString(),
                                        this),
                             v, at - 1);
                l->addWidget(e, v, at);
                fields_.insert(name, e);
            }
        }
    }
    // booked_ controls the read-only state, the booking command and whether ment stores anything.
    booked_ = row.value(QStringLiteral("konyvelve")).toString() == QLatin1String("I");
    auto* state = new QHBoxLayout;
    // The state check boxes only show the row's flags: always disabled and, outside fields_, never
    // stored.
    for (const auto& [col, cap] :
         {std::pair{"konyvelve", "Könyvelve"}, std::pair{"storno", "Sztornózva"}}) {
        auto* c = new QCheckBox(QString::fromUtf8(cap), this);
        c->setObjectName(QStringLiteral("allapot_") + QString::fromLatin1(col));
        c->setChecked(row.value(QString::fromLatin1(col)).toString() == QLatin1String("I"));
        c->setEnabled(false);
        state->addWidget(c);
    }
    main->addLayout(state);
    // applyState needs fields_ and the aKonyvel action complete, so it runs last.
    applyState();
    resize(760, 640);
}

void Tfrm_Cmr::setKiallitasIdo(const QDateTime& t) {
    idoValue_ = t.isValid() ? QVariant(t) : QVariant();
    ido_->setText(t.isValid() ? t.toString(QStringLiteral("yyyy.MM.dd hh:mm")) : QString());
}

QString Tfrm_Cmr::egyenleg(int payer) const {
    // Payer is 1 or 2; the shown text of the balance label is returned, e.g. payer 1 reads
    // fizetendo_1931.
    return totals_.value(QStringLiteral("fizetendo_193%1").arg(payer))->text();
}

QString Tfrm_Cmr::osszesen(int payer) const {
    return totals_.value(QStringLiteral("fizetendo_196%1").arg(payer))->text();
}

// Rows 1, 2, 4 and 5 of each payer feed cmrOsszesit; a text that does not parse counts as zero
// here, though ment refuses it.
void Tfrm_Cmr::recompute() {
    for (int p = 1; p <= 2; ++p) {
        auto v = [&](int n) {
            auto* e = qobject_cast<QLineEdit*>(
                fields_.value(QStringLiteral("fizetendo_19%1%2").arg(n).arg(p)));
            return parseAmount(e->text()).value_or(Decimal());
        };
        const docdata::CmrFizetendo f = docdata::cmrOsszesit(v(1), v(2), v(4), v(5));
        totals_.value(QStringLiteral("fizetendo_193%1").arg(p))
            ->setText(shownNumber(QStringLiteral("0.00"), f.egyenleg));
        totals_.value(QStringLiteral("fizetendo_196%1").arg(p))
            ->setText(shownNumber(QStringLiteral("0.00"), f.osszesen));
    }
}

void Tfrm_Cmr::applyState() {
    // Line and text edits go read-only, keeping their text selectable; every other input, the time
    // picker included, is disabled.
    for (QWidget* w : fields_) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(booked_);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setReadOnly(booked_);
        else
            w->setEnabled(!booked_);
    }
    // The booking command is hidden and disabled once booked, so its shortcut no longer fires.
    if (auto* a = findChild<QAction*>(QStringLiteral("aKonyvel"))) {
        a->setVisible(!booked_);
        a->setEnabled(!booked_);
    }
}

bool Tfrm_Cmr::ment() {
    // A booked CMR is never stored again and counts as saved, so closing and printing go on.
    if (booked_)
        return true;
    QVariantMap values;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            // Amount and load-weight columns are parsed; the first that fails shows its text,
            // takes the focus and stops the save with nothing stored.
            if (it.key().startsWith(QLatin1String("fizetendo_")) ||
                it.key().startsWith(QLatin1String("raksuly_"))) {
                const auto d = parseAmount(e->text());
                if (!d) {
                    msgError(QStringLiteral("Nem szám: ") + e->text(), this);
                    e->setFocus();
                    return false;
                }
                values.insert(it.key(), d->toString());
            } else {
                values.insert(it.key(), e->text());
            }
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(it.value())) {
            values.insert(it.key(), m->toPlainText());
        } else if (auto* c = qobject_cast<QCheckBox*>(it.value())) {
            // Check boxes store "I" or "N", matching how the constructor reads them.
            values.insert(it.key(), c->isChecked() ? QStringLiteral("I") : QStringLiteral("N"));
        }
    }
    // The issue time is stored as is, null when unset.
    values.insert(QStringLiteral("kiallitas_ido_21"), idoValue_);
    // Totals are refreshed before saving so the labels match the stored amounts.
    recompute();
    docdata::CmrStore().save(cmr_, values);
    return true;
}

void Tfrm_Cmr::konyvel() {
    if (!ment())
        return;
    // booked_ is re-read from the store rather than assumed, so a booking the store did not carry
    // out leaves the window editable.
    docdata::CmrStore().book(cmr_);
    booked_ = docdata::CmrStore().read(cmr_).value(QStringLiteral("konyvelve")).toString() ==
              QLatin1String("I");
    // The shown booked box follows the stored state.
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("allapot_konyvelve")))
        c->setChecked(booked_);
    applyState();
}

void Tfrm_Cmr::nyomtat(bool print) {
    // What was typed is on the print.
    if (!ment())
        return;
    // The Nyomtat command passes true and the Nyom.kép command false.
    documentOutput().cmrNyomtat(cmr_, print);
}

void Tfrm_Cmr::done(int r) {
    // Pending changes are stored on closing; bad input keeps the window open.
    if (!ment())
        return;
    QDialog::done(r);
}

int cmrSzerkeszt(int cmr) {
    // The window is modal over the active window; the key given is returned whatever happened.
    Tfrm_Cmr w(cmr, QApplication::activeWindow());
    w.exec();
    return cmr;
}
