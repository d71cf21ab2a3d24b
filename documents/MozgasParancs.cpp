// The document editor's commands: the table of its actions with their keys, tool bars, drop-downs
// and the lines' pop-up menu, and the commands that book, print and close the document.
#include "documents/Mozgas.h"
#include "documents/data/DocumentStore.h"

#include "documents/DocumentOutput.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/data/KindProperties.h"
#include "foundation/app/MainShared.h"
#include "foundation/codes/DocKind.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

void Tfrm_Mozgas::buildActions() {
    struct Def {
        const char* name;
        const char* caption;
        QKeySequence key;
        void (Tfrm_Mozgas::*slot)();
    };
    const Def defs[] = {
        {"aZaradek", "Záradékok", QKeySequence(Qt::Key_F6), &Tfrm_Mozgas::zaradek},
        {"aKonyvel", "Könyvel", QKeySequence(Qt::Key_F8), &Tfrm_Mozgas::konyvel},
        {"aNyomtat", "Nyomtat", QKeySequence(Qt::CTRL | Qt::Key_P), nullptr},
        {"aNyomtatKep", "Nyom.kép", QKeySequence(Qt::CTRL | Qt::Key_K), nullptr},
        {"aSzallevNyom", "Szállítólevél", QKeySequence(Qt::SHIFT | Qt::Key_F6),
         &Tfrm_Mozgas::szallevNyom},
        {"aCMR", "CMR", QKeySequence(), &Tfrm_Mozgas::cmr},
        {"aFa", "Ez FA", QKeySequence(), &Tfrm_Mozgas::ezFa},
        {"aMent", "Mentés", QKeySequence(Qt::CTRL | Qt::Key_S), &Tfrm_Mozgas::ment},
        {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape), &Tfrm_Mozgas::bezar},
        {"aUj", "Új sor", QKeySequence(Qt::Key_Insert), &Tfrm_Mozgas::ujSorok},
        {"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), &Tfrm_Mozgas::torol},
        {"aNev", "Név átírás", QKeySequence(Qt::Key_F2), &Tfrm_Mozgas::nevAtiras},
        {"aAr", "Új ár", QKeySequence(Qt::SHIFT | Qt::Key_F2), &Tfrm_Mozgas::ujAr},
        {"aDb", "Új mennyiség", QKeySequence(Qt::CTRL | Qt::Key_F2), &Tfrm_Mozgas::ujMennyiseg},
        {"aMegjegyzes", "Megjegyzés", QKeySequence(Qt::Key_F4), &Tfrm_Mozgas::megjegyzes},
        {"aExcelbe", "Excelbe...", QKeySequence(Qt::CTRL | Qt::Key_E), &Tfrm_Mozgas::excelbe},
        {"aMasol", "Vágólapra", QKeySequence(Qt::Key_F3), &Tfrm_Mozgas::masol},
        {"aKedv1", "Kedvezmény %", QKeySequence(), &Tfrm_Mozgas::kedvSzazalek},
        {"aKedv2", "Kedvezmény összeg", QKeySequence(), &Tfrm_Mozgas::kedvOsszeg},
        {"aSzalldij", "Szállítási díj", QKeySequence(), &Tfrm_Mozgas::szalldij},
        {"aUtanvet", "Utánvét díj", QKeySequence(), &Tfrm_Mozgas::utanvet},
        {"aAdattorloKod", "Adattörlő kód", QKeySequence(), &Tfrm_Mozgas::adattorloKod},
        {"aFel", "Fel", QKeySequence(Qt::CTRL | Qt::Key_Up), &Tfrm_Mozgas::fel},
        {"aLe", "Le", QKeySequence(Qt::CTRL | Qt::Key_Down), &Tfrm_Mozgas::le},
    };
    auto* upperBar = new QToolBar(this);
    auto* lineBar = new QToolBar(this);
    int i = 0;
    for (const Def& d : defs) {
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(QString::fromLatin1(d.name));
        a->setShortcut(d.key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        const QString name = a->objectName();
        auto slot = d.slot;
        connect(a, &QAction::triggered, this, [this, name, slot] {
            LastAction = objectName() + QLatin1Char('.') + name;
            if (slot)
                (this->*slot)();
        });
        actions_.insert(name, a);
        // The output and the discount commands sit in the drop-downs below.
        static const QStringList inDropDowns = {QStringLiteral("aExcelbe"),
                                                QStringLiteral("aMasol"), QStringLiteral("aKedv1"),
                                                QStringLiteral("aKedv2")};
        if (!inDropDowns.contains(name))
            (i < 9 ? upperBar : lineBar)->addAction(a);
        ++i;
    }
    // The line tool bar's drop-downs "Kimenet" and "Kedvezmény".
    auto dropDown = [this, lineBar](const QString& name, const QString& caption,
                                    const QStringList& items) {
        auto* menu = new QMenu(this);
        menu->setObjectName(name + QStringLiteral("Menu"));
        for (const QString& item : items)
            menu->addAction(actions_.value(item));
        auto* button = new QToolButton(lineBar);
        button->setObjectName(name);
        button->setText(caption);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        // Its place on the bar: shown and hidden through it.
        lineBar->addWidget(button)->setObjectName(name + QStringLiteral("Hely"));
    };
    dropDown(QStringLiteral("tbKimenet"), QStringLiteral("Kimenet"),
             {QStringLiteral("aExcelbe"), QStringLiteral("aMasol")});
    dropDown(QStringLiteral("tbKedvezmeny"), QStringLiteral("Kedvezmény"),
             {QStringLiteral("aKedv1"), QStringLiteral("aKedv2")});
    // The line grid's pop-up menu.
    sorMenu_ = new QMenu(this);
    sorMenu_->setObjectName(QStringLiteral("pmSorok"));
    for (const char* item : {"aUj", "aTorol", "aMegjegyzes", "aSzalldij", "aKedv1", "aKedv2",
                             "aFel", "aLe", "aExcelbe", "aMasol"})
        sorMenu_->addAction(actions_.value(QString::fromLatin1(item)));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { sorMenu_->popup(grid_->viewport()->mapToGlobal(at)); });
    connect(actions_.value(QStringLiteral("aNyomtat")), &QAction::triggered, this,
            [this] { nyomtat(true); });
    connect(actions_.value(QStringLiteral("aNyomtatKep")), &QAction::triggered, this,
            [this] { nyomtat(false); });
    // "Sorok import": many lines at once from a file, the clipboard or typed text.
    auto* imp = new QAction(QStringLiteral("Sorok import"), this);
    imp->setObjectName(QStringLiteral("aImport"));
    imp->setShortcut(QKeySequence(Qt::Key_F7));
    imp->setShortcutContext(Qt::WindowShortcut);
    addAction(imp);
    connect(imp, &QAction::triggered, this, [this] {
        LastAction = objectName() + QStringLiteral(".aImport");
        sorImport();
    });
    actions_.insert(imp->objectName(), imp);
    lineBar->addAction(imp);
    auto* lay = static_cast<QVBoxLayout*>(layout());
    lay->insertWidget(0, upperBar);
    lay->insertWidget(3, lineBar);
}

void Tfrm_Mozgas::konyvel() {
    docdata::DocumentStore store;
    // The kind's flags decide the booking's path; a kind without its row
    // books nothing.
    const Result<KindFlags> flags = kindFlags(kind_);
    if (!flags) {
        msgError(flags.error(), this);
        return;
    }
    const docdata::DocumentRead read = store.read(szla_);
    if (!read.ok()) {
        msgError(read.error(), this);
        return;
    }
    const std::optional<docdata::Document>& elotte = read.value();
    if (!Beall.Rendszergazda && (!elotte || elotte->user != Beall.Felhasznalo)) {
        msgError(QStringLiteral("Másik felhasználó bizonylata."), this);
        return;
    }
    // Another workstation may have removed the draft since it was opened.
    if (!elotte) {
        msgError(QStringLiteral("A bizonylat nem létezik."), this);
        return;
    }
    if (!mentElotte())
        return;
    // The save changes the header, never its lines: the count read above holds.
    if (elotte->draftLines == 0) {
        msgError(QStringLiteral("Számlának nincsenek tételei."), this);
        return;
    }
    bool kesz = false;
    // The kinds reported to the tax authority go through the pre-send check
    // and the booking routine; every other kind (an accounting voucher too)
    // is booked directly. An older letter's own rule decides: the
    // reported-booking letter is booked as a reportable kind.
    const bool bejelentendo = bookedAsReported(letterKind_, flags.value());
    // A kind booked directly is saved and booked in one transaction: the
    // header as typed and its booking are both stored or neither.
    if (!bejelentendo) {
        store.prepareBooking(szla_);
        mentesUtan_ = [&] { kesz = store.book(szla_); };
    }
    bool mentve = false;
    try {
        mentve = mentElotte();
    } catch (...) {
        // The work refers to this call's locals: it never outlives it.
        mentesUtan_ = {};
        throw;
    }
    mentesUtan_ = {};
    if (!mentve)
        return;
    if (bejelentendo) {
        const Result<void> ellenorzes = documentOutput().PirelEllenoriz(szla_);
        if (!ellenorzes.ok()) {
            msgError(ellenorzes.error(), this);
            return;
        }
        kesz = szlaKonyvel(szla_, doc_.mustReport, this);
    }
    const Result<bool> booked = kesz ? Result<bool>(true) : konyveltDb();
    if (!booked.ok()) {
        msgError(booked.error(), this);
        return;
    }
    if (booked.value())
        foglaltLett();
}

void Tfrm_Mozgas::nyomtat(bool print) {
    FejMent();
    if (kind_ == DocKind::DeliveryNote) {
        documentOutput().szallevNyomtat(szla_, print);
    } else {
        documentOutput().szlaNyomtat(szla_, print, false);
    }
    // The print count and the other columns a print sets come back fresh.
    const Result<bool> booked = konyveltDb();
    const Result<void> read = booked.ok() ? fejBetolt() : Result<void>(Failure(booked.error()));
    if (!read.ok()) {
        msgError(read.error(), this);
        return;
    }
    if (booked.value())
        AllapotBeallit(DocState::Booked);
}

void Tfrm_Mozgas::szallevNyom() {
    if (doc_.deliveryNumber == 0) {
        doc_.deliveryNumber = szallevSzamKiad(szla_);
        mutat();
    }
    // A booked document keeps the number its own transaction gave it.
    FejMent();
    documentOutput().szallevNyomtat(szla_, true);
}

void Tfrm_Mozgas::cmr() {
    cmrResult_ = true;
    done(QDialog::Accepted);
}

void Tfrm_Mozgas::bezar() {
    FejMent();
    done(QDialog::Rejected);
}
