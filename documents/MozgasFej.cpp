// The document editor's header: its record read, shown through the field binding and written over
// the state it was read in, and the state rules of a draft and a booked document.
#include "documents/Mozgas.h"
#include "documents/SorModel.h"
#include "documents/data/DocumentColumns.h"
#include "documents/data/DocumentStore.h"

#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/DocKind.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

Result<void> Tfrm_Mozgas::betolt() {
    // The header's fields are filled once, when everything they show is in
    // place (the bank list included), and before the lines, whose grid takes
    // the document's number formats from it.
    if (const Result<void> read = fejOlvas(); !read.ok())
        return read;
    const bool modosithato = kind_ == DocKind::EditableInvoice;
    actions_.value(QStringLiteral("aMent"))->setVisible(modosithato);
    actions_.value(QStringLiteral("aMent"))->setEnabled(modosithato);
    fa_ = doc_.reverseCharge;
    afas_ = doc_.vatLiable && !fa_;
    ugyfel_ = doc_.customer;
    vatMode_->setText(fa_ ? QStringLiteral("Fordított (FA)") : QStringLiteral("Normál ÁFÁ-s"));
    QString nev;
    fiztipBetolt(doc_.paymentType, fiztip_, nev);
    fillComboKeepingText(tbank_, docdata::DocumentStore().sellerBanks());
    mutat();
    // A draft shows its draft lines, a booked document its booked ones.
    konyveltSorok_ = doc_.booked;
    sorokNyit(0);
    AllapotBeallit(doc_.booked ? DocState::Booked : DocState::Draft);
    const QDate ma = serverDate();
    teljPicker_->setDate(doc_.fulfilled.isValid() ? doc_.fulfilled : ma);
    hataridoPicker_->setDate(doc_.due.isValid() ? doc_.due : ma);
    tipNev_->setText(szlaTipNev(szlatip()));
    if (ugyfelGomb_->isEnabled() && !ugyfelGomb_->isHidden())
        ugyfelGomb_->setFocus();
    return {};
}

// The header's record, read afresh and shown. Only the columns the store
// lists as editable are ever written back: the print count, the booked flag,
// the numbers, the clauses and the totals belong to other steps.
Result<void> Tfrm_Mozgas::fejBetolt() {
    if (const Result<void> read = fejOlvas(); !read.ok())
        return read;
    mutat();
    return {};
}

Result<void> Tfrm_Mozgas::fejOlvas() {
    hosszakBeallit();
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla_);
    if (!read.ok())
        return Failure(read.error());
    const std::optional<docdata::Document>& d = read.value();
    doc_ = d.value_or(docdata::Document{});
    if (!d) {
        doc_.key = szla_;
        doc_.kind = kind_;
        doc_.letterKind = letterKind_;
        return {};
    }
    // The stored row says what the document is.
    kind_ = d->kind;
    letterKind_ = d->letterKind;
    return {};
}

void Tfrm_Mozgas::kotesekBeallit() {
    for (const Kotes& k : kotesek_) {
        const db::Column<docdata::Document>* c = docdata::documentTable().column(k.field);
        FieldBinding::Kind kind = FieldBinding::Kind::Text;
        if (!k.maszk.isEmpty())
            kind = FieldBinding::Kind::MaskedIfFits;
        else if (qobject_cast<QCheckBox*>(k.w))
            kind = FieldBinding::Kind::Undecided;
        else if (k.editable && c && c->kind == db::ColumnKind::Number)
            kind = FieldBinding::Kind::Number;
        else if (k.editable && c && c->kind == db::ColumnKind::Integer)
            kind = FieldBinding::Kind::Integer;
        (k.editable ? kotes_ : mutato_).add(k.field, k.w, kind, k.maszk);
    }
}

// Text fields take no more characters than their column holds, and number
// fields only number characters, so a save never fails on a typed value.
void Tfrm_Mozgas::hosszakBeallit() {
    if (hosszakKesz_)
        return;
    hosszakKesz_ = true;
    const QHash<QString, docdata::ColumnShape> shapes = docdata::DocumentStore().headerShapes();
    for (const Kotes& k : kotesek_) {
        if (!k.editable || !shapes.contains(k.field))
            continue;
        const docdata::ColumnShape shape = shapes.value(k.field);
        if (!k.maszk.isEmpty()) {
            // Applied whenever the mask is off (a value that does not fit it).
            auto* combo = qobject_cast<QComboBox*>(k.w);
            QLineEdit* e = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(k.w);
            if (e && shape.width > 0)
                e->setProperty("hossz", shape.width);
            continue;
        }
        auto* e = qobject_cast<QLineEdit*>(k.w);
        if (!e || !e->inputMask().isEmpty())
            continue;
        if (shape.number)
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9 ]*[,.]?[0-9]*")), e));
        else if (shape.width > 0)
            e->setMaxLength(shape.width);
    }
}

void Tfrm_Mozgas::mutat() {
    const auto get = [this](const QString& field) {
        const QVariant v = docdata::documentTable().value(doc_, field);
        // Dates show as the program writes them.
        if (v.metaType() == QMetaType::fromType<QDate>())
            return v.isNull() ? QVariant(QString()) : QVariant(v.toDate().toString(u"yyyy.MM.dd"));
        return v;
    };
    kotes_.showAll(get);
    mutato_.showAll(get);
    szlastr_->setText(doc_.numberText);
    konyvelve_->setChecked(doc_.booked);
    fizetve_->setChecked(doc_.paid);
    afasBox_->setChecked(doc_.vatLiable);
    storno_->setChecked(doc_.cancelled);
    netto_->setText(nettoText());
    brutto_->setText(bruttoText());
    lines_->setFormats(penzFormat(), bizMennyisegFormatum());
}

void Tfrm_Mozgas::tarol() {
    kotes_.storeAll([this](const QString& field, const QVariant& v) {
        const db::Column<docdata::Document>* c = docdata::documentTable().column(field);
        if (c == nullptr)
            return;
        // An undecided flag keeps what the record holds, and so does an
        // empty field over a NULL text.
        if (v.isNull() && c->kind == db::ColumnKind::OptionalFlag)
            return;
        if (c->kind == db::ColumnKind::NullText && v.toString().isEmpty() && c->get(doc_).isNull())
            return;
        c->set(doc_, v);
    });
    doc_.fulfilled = teljPicker_->date();
    doc_.due = hataridoPicker_->date();
}

QVariant Tfrm_Mozgas::fej(const QString& field) const {
    return docdata::documentTable().value(doc_, field);
}

// The record's own rules before it is written.
void Tfrm_Mozgas::onPost() {
    const auto ures = [](const QString& s) {
        return keepChars(QStringLiteral("0123456789"), s).isEmpty();
    };
    const QString& tol = doc_.periodFrom;
    const QString& ig = doc_.periodTo;
    doc_.month = ures(ig) ? (ures(tol) ? QString() : tol) : tol + QStringLiteral(" - ") + ig;
    const QString alap = Beall.Alapvat.isEmpty() ? QStringLiteral("HUF") : Beall.Alapvat;
    if (doc_.currency.isEmpty())
        doc_.currency = alap;
    if (doc_.currency == alap)
        doc_.rate = Decimal(1);
    if (doc_.reverseCharge)
        doc_.vatLiable = false;
    // afaft (the VAT in forints) is the server's: the save recomputes the
    // totals from the lines.
}

Result<bool> Tfrm_Mozgas::konyveltDb() const {
    return szlaKonyvelt(szla_);
}

bool Tfrm_Mozgas::fejValtoztathato() {
    const Result<bool> booked = konyveltDb();
    if (!booked.ok()) {
        msgError(booked.error(), this);
        return false;
    }
    if (booked.value()) {
        foglaltLett();
        return false;
    }
    return true;
}

// The header is written only over the state this window read (its change
// counter): a change another workstation saved or booked meanwhile is never
// overwritten; the user is told, and the typed data stays in the window.
bool Tfrm_Mozgas::fejIras(bool osszesit) {
    const Result<void> r = docdata::DocumentStore().saveHeader(doc_, mentesUtan_, osszesit);
    if (!r.ok()) {
        msgError(r.error(), this);
        return false;
    }
    ++doc_.version;
    return true;
}

bool Tfrm_Mozgas::FejMent() {
    const Result<bool> booked = konyveltDb();
    if (!booked.ok()) {
        msgError(booked.error(), this);
        return false;
    }
    if (booked.value()) {
        if (kind_ == DocKind::EditableInvoice) {
            tarol();
            onPost();
            fejIras(false);
        }
        return false;
    }
    tarol();
    if (doc_.customerName.isEmpty()) {
        msgError(QStringLiteral("Ügyfél megadása kötelező"), this);
        return false;
    }
    if (!doc_.privatePerson)
        doc_.privatePerson = doc_.taxNumber.size() < 6;
    onPost();
    if (!fejIras(true))
        return false;
    mutat();
    return true;
}

void Tfrm_Mozgas::setActionState(const QString& name, bool on) {
    if (QAction* a = actions_.value(name)) {
        a->setEnabled(on);
        a->setVisible(on);
    }
}

void Tfrm_Mozgas::AllapotBeallit(DocState allapot) {
    allapot_ = allapot;
    const bool n = allapot == DocState::Draft;
    if (kind_ != DocKind::EditableInvoice) {
        for (QWidget* w : tagged_) {
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setReadOnly(!n);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
                p->setReadOnly(!n);
            else
                w->setEnabled(n);
        }
        for (QPushButton* b : buttons_) {
            b->setEnabled(n);
            b->setVisible(n);
        }
        teljPicker_->setEnabled(n);
        hataridoPicker_->setEnabled(n);
    }
    if (letterKind_ == LetterKind::FixedCustomerCash)
        ugyfelGomb_->setEnabled(false);
    if (!Beall.Adoszmodosithat) {
        sajatAdoszamGomb_->setEnabled(false);
        sajatAdoszamGomb_->setVisible(false);
    }
    setActionState(QStringLiteral("aFa"), Beall.Vanfa && !doc_.reverseCharge && n);
    // A kind whose flags cannot be read (its row is missing) books nothing
    // here: the booking command itself tells why.
    const Result<KindFlags> flags = kindFlags(kind_);
    const bool ajanlat = !flags.ok() || flags.value().has(KindFlag::OfferLike);
    setActionState(QStringLiteral("aKonyvel"), n && !ajanlat);
    setActionState(QStringLiteral("aZaradek"), n && !ajanlat);
    setActionState(QStringLiteral("aSzallevNyom"),
                   !n || kind_ == DocKind::Offer || kind_ == DocKind::Proforma ||
                       kind_ == DocKind::DeliveryNote || kind_ == DocKind::Received);
    for (const char* a :
         {"aImport", "aUj", "aTorol", "aFel", "aLe", "aMegjegyzes", "aNev", "aAr", "aDb"})
        setActionState(QString::fromLatin1(a), n);
    adoszamGomb_->setEnabled(n);
    setActionState(QStringLiteral("aCMR"), !n && kind_ == DocKind::DeliveryNote);
    const bool kedvezmeny = n && !Beall.Kedvcikk.isEmpty();
    setActionState(QStringLiteral("aKedv1"), kedvezmeny);
    setActionState(QStringLiteral("aKedv2"), kedvezmeny);
    // The drop-down goes with its two commands: never a button with an empty menu.
    if (auto* drop = findChild<QAction*>(QStringLiteral("tbKedvezmenyHely"))) {
        drop->setEnabled(kedvezmeny);
        drop->setVisible(kedvezmeny);
    }
    setActionState(QStringLiteral("aSzalldij"), n && !Beall.Szalldijcikk.isEmpty());
    setActionState(QStringLiteral("aUtanvet"), n && !Beall.Utanvetcikk.isEmpty());
    setActionState(QStringLiteral("aAdattorloKod"), Beall.Mobilbolt);
}

// A header command on a document booked meanwhile only shows it read-only.
void Tfrm_Mozgas::foglaltLett() {
    if (const Result<void> read = fejBetolt(); !read.ok())
        msgError(read.error(), this);
    AllapotBeallit(DocState::Booked);
}
