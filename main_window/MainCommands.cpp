// The document commands of the main window: each reads the current row's key
// before any question, calls the documents' entry routine, then re-queries
// the list and moves to the key it returned.
#include "documents/BizParancs.h"
#include "documents/Mozgas.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/Main.h"
#include "master_data/CikkSzerkeszt.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "reports/SzlaNyomtat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabBar>

namespace {

const QString kNotHere = QStringLiteral("Ez a parancs ebben a listában nem érhető el.");

} // namespace

void Tfrm_Main::relocate(TListDataset* d, const QVariant& key) {
    if (!d->isOpen())
        return;
    d->refresh();
    if (key.isValid() && !key.isNull() && key.toString() != QLatin1String("0") && key.toInt() != -1)
        d->locateKey(key);
}

void Tfrm_Main::newDocument(const QString& kind, int target, bool clearBefore, int ugyfel) {
    RelocateOnSwitch = false;
    if (clearBefore)
        edits_[target]->clear();
    SelectView(target);
    const int key = UjBizonylat(kind, ugyfel, this);
    if (!clearBefore)
        edits_[target]->clear();
    relocate(TblSzla, key);
}

void Tfrm_Main::wireDocumentCommands() {
    struct NewDoc {
        const char* action;
        DocKind kind;
        int target;
        bool clearBefore;
    };
    const QList<NewDoc> kinds = {{"aSzallito", DocKind::Invoice, ViewSzla, false},
                                 {"aProforma", DocKind::Proforma, ViewProforma, true},
                                 {"aArajanlatUj", DocKind::Offer, ViewArajanlat, true},
                                 {"aSzallitoUj", DocKind::DeliveryNote, ViewSzallev, true},
                                 {"aBejovo", DocKind::Received, ViewBejovo, true},
                                 {"aSzBUj", DocKind::Voucher, ViewSzB, true}};
    for (const NewDoc& n : kinds) {
        own_.insert(QString::fromLatin1(n.action), [this, n] {
            // The customer list's row, or the picker everywhere else.
            int ugyfel = -1;
            if (currentView() == ViewVevo) {
                ugyfel = CurrentKey(ViewVevo).toInt();
                if (ugyfel <= 0)
                    return;
            }
            newDocument(toSql(n.kind), n.target, n.clearBefore, ugyfel);
        });
    }
    own_.insert(QStringLiteral("aUjEloleg"), [this] {
        const int v = currentView();
        if (v != ViewCikk && v != ViewVevo && v != ViewSzla)
            return;
        const int ugyfel = v == ViewVevo ? CurrentKey(ViewVevo).toInt() : -1;
        if (v == ViewVevo && ugyfel <= 0)
            return;
        newDocument(toSql(DocKind::Advance), ViewSzla, false, ugyfel);
    });
    own_.insert(QStringLiteral("aJovair"), [this] {
        const int key = currentView() == ViewSzla ? CurrentKey(ViewSzla).toInt() : -1;
        RelocateOnSwitch = false;
        SelectView(ViewSzla);
        relocate(TblSzla, SzlaJovairas(key > 0 ? key : -1, this));
    });
    own_.insert(QStringLiteral("aUjMasolat"), [this] {
        if (currentView() != ViewSzla)
            return;
        const int key = CurrentKey(ViewSzla).toInt();
        if (key <= 0)
            return;
        const int made = SzlaUjMasolat(key, this);
        edits_[ViewSzla]->clear();
        relocate(TblSzla, made);
    });
    own_.insert(QStringLiteral("aUj"), [this] {
        switch (currentView()) {
        case ViewCikk: {
            QString saved;
            CikkSzerkeszt(QString(), saved);
            edits_[ViewCikk]->clear();
            relocate(TblCikkszam, saved.isEmpty() ? QVariant() : QVariant(saved));
            return;
        }
        case ViewVevo: {
            const int key = UgyfelSzerkeszt(-1);
            edits_[ViewVevo]->clear();
            relocate(TblVevo, key);
            return;
        }
        case ViewBejovo:
            Execute(QStringLiteral("aBejovo"));
            return;
        case ViewProforma:
            Execute(QStringLiteral("aProforma"));
            return;
        case ViewArajanlat:
            Execute(QStringLiteral("aArajanlatUj"));
            return;
        case ViewSzallev:
            Execute(QStringLiteral("aSzallitoUj"));
            return;
        case ViewSzB:
            Execute(QStringLiteral("aSzBUj"));
            return;
        default:
            return;
        }
    });
    own_.insert(QStringLiteral("aVevoAdatlap"), [this] {
        const int v = currentView();
        TListDataset* d = v == ViewCmr ? TblCmr : TblSzla;
        if (!IsDocView(v) && v != ViewCmr)
            return;
        const int ugyfel = d->isOpen() ? d->value(QStringLiteral("ugyfel")).toInt() : 0;
        if (ugyfel > 0)
            UgyfelSzerkeszt(ugyfel);
        relocate(d, d->currentKey());
    });
    own_.insert(QStringLiteral("aSzerkeszt"), [this] {
        const int v = currentView();
        if (v == ViewCikk) {
            QString saved;
            if (CikkSzerkeszt(CurrentKey(ViewCikk).toString(), saved))
                relocate(TblCikkszam, saved);
            return;
        }
        if (v == ViewVevo) {
            const int cur = CurrentKey(ViewVevo).toInt();
            relocate(TblVevo, UgyfelSzerkeszt(cur > 0 ? cur : -1));
            return;
        }
        if (!IsDocView(v)) {
            MsgInfo(kNotHere, this);
            return;
        }
        const int key = CurrentKey(v).toInt();
        if (key <= 0)
            return;
        const QString kind = TblSzla->value(QStringLiteral("szlatip")).toString();
        const bool fa = isYes(TblSzla->value(QStringLiteral("fa")));
        const int ugyfel = TblSzla->value(QStringLiteral("ugyfel")).toInt();
        relocate(TblSzla, SzlaSzerkeszt(kind, key, ugyfel, fa));
    });
    own_.insert(QStringLiteral("aKonyvel"), [this] {
        const int v = currentView();
        if (v == ViewCmr) {
            const int key = CurrentKey(ViewCmr).toInt();
            if (key <= 0)
                return;
            if (!isDraft(TblCmr->value(QStringLiteral("konyvelve")))) {
                MsgError(QStringLiteral("Már könyvelve lett."), this);
                return;
            }
            SqlExec("UPDATE cmr SET konyvelve = 'I' WHERE cmr = " + QString::number(key) + ";");
            relocate(TblCmr, key);
            return;
        }
        if (v != ViewSzla && v != ViewSzallev && v != ViewSzB)
            return;
        const int key = CurrentKey(v).toInt();
        if (key <= 0)
            return;
        action(QStringLiteral("aKonyvel"))->setEnabled(false);
        try {
            BizKonyvel(key, v, this);
        } catch (...) {
            action(QStringLiteral("aKonyvel"))->setEnabled(true);
            throw;
        }
        action(QStringLiteral("aKonyvel"))->setEnabled(true);
        relocate(TblSzla, key);
    });
    own_.insert(QStringLiteral("aKonyvelOsszes"), [this] {
        if (!IsDocView(currentView()) || !TblSzla->isOpen())
            return;
        if (!MsgYesNo(QStringLiteral("Valóban könyveled az összes számlát?"),
                      QStringLiteral("Megerősítés"), this))
            return;
        // The drafts of the list as it stands now: a refresh during the walk
        // cannot make it skip or repeat a document.
        QString where = TblSzla->whereLine().trimmed();
        where = where.mid(5).trimmed();
        QStringList keys;
        SqlFillList(keys, "SELECT szla.szla FROM szla WHERE (" + where +
                              ") AND (szla.konyvelve = 'N') ORDER BY szla.szla DESC;");
        QList<int> list;
        for (const QString& k : keys)
            list << k.toInt();
        BizKonyvelOsszes(list, this);
        TblSzla->open();
    });
    own_.insert(QStringLiteral("aTorol"), [this] { deleteCurrent(); });
    // Preview and print of the current document through its layout; the
    // item, customer, delivery-note and CMR lists have their own prints.
    auto printDocument = [this](bool print) {
        const int v = currentView();
        if (v != ViewSzla && v != ViewBejovo && v != ViewProforma && v != ViewArajanlat &&
            v != ViewSzB) {
            MsgInfo(kNotHere, this);
            return;
        }
        const int key = CurrentKey(v).toInt();
        if (key <= 0)
            return;
        SzlaNyomtat(key, print, false);
        relocate(TblSzla, key);
    };
    own_.insert(QStringLiteral("aNyomtatKep"), [printDocument] { printDocument(false); });
    own_.insert(QStringLiteral("aNyomtat"), [printDocument] { printDocument(true); });
    own_.insert(QStringLiteral("aKuldes"), [this] {
        const int v = currentView();
        if (!IsDocView(v))
            return;
        const int key = CurrentKey(v).toInt();
        if (key <= 0)
            return;
        const QString konyvelve = TblSzla->value(QStringLiteral("konyvelve")).toString();
        const QString storno = TblSzla->value(QStringLiteral("storno")).toString();
        if (!PdfMasolatKeszit(key, v, konyvelve, storno, 0))
            return;
        if (PdfMasolatKuld(key))
            relocate(TblSzla, key);
    });
    own_.insert(QStringLiteral("aMasol"), [this] {
        if (!IsDocView(currentView()))
            return;
        const int key = CurrentKey(currentView()).toInt();
        if (key > 0)
            QGuiApplication::clipboard()->setText(
                SzlaSorokSzoveg(key, IniReadStr(QStringLiteral("frm_Main"),
                                                QStringLiteral("Hatarolo"), QStringLiteral(";"))));
    });
}

void Tfrm_Main::deleteCurrent() {
    const int v = currentView();
    const QVariant key = CurrentKey(v);
    if (v == ViewCikk ? key.toString().isEmpty() : key.toInt() <= 0)
        return;
    // A document is cancelled, not deleted: the question names it, so the
    // user sees which one the command will act on.
    QString question = QStringLiteral("Valóban töröljem a sort?");
    if (IsDocView(v) || v == ViewCmr) {
        const QString number =
            datasetOf(v)
                ->value(v == ViewCmr ? QStringLiteral("sorszamstr") : QStringLiteral("szlastr"))
                .toString()
                .trimmed();
        question =
            number.isEmpty()
                ? QStringLiteral("Valóban sztornózod a(z) %1 azonosítójú bizonylatot?")
                      .arg(key.toInt())
                : QStringLiteral("Valóban sztornózod a(z) %1 számú bizonylatot?").arg(number);
    }
    if (!MsgYesNo(question, QStringLiteral("Megerősítés"), this))
        return;
    const QString k = key.toString();
    switch (v) {
    case ViewCikk:
        SqlExec("UPDATE cikkszam SET torolve='I' WHERE cikkszam=" + SqlQuote(k) + ";");
        TblCikkszam->open();
        return;
    case ViewVevo:
        SqlExec("UPDATE ugyfel SET torolve='I' WHERE ugyfel=" + QString::number(key.toInt()) + ";");
        TblVevo->open();
        return;
    case ViewCmr:
        if (isYes(TblCmr->value(QStringLiteral("storno")))) {
            MsgError(QStringLiteral("A bizonylat már sztornózva lett!"), this);
            return;
        }
        SqlExec("UPDATE cmr SET storno='I',konyvelve='I' WHERE cmr=" +
                QString::number(key.toInt()) + ";");
        relocate(TblCmr, key);
        return;
    case ViewSzla: {
        const int made = SzlaSztornoz(key.toInt(), this);
        relocate(TblSzla, made > 0 ? QVariant(made) : key);
        return;
    }
    default:
        BizSztornoz(key.toInt(), v == ViewSzallev, this);
        relocate(TblSzla, key);
    }
}
