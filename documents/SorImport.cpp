// Line import into a draft (file, clipboard or typed text) and the quick-lines window.
#include "documents/SorImport.h"
#include "foundation/i18n/QtForditas.h"

#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "documents/data/SerialStore.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/GridShares.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStringDecoder>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kMezoNevek[kSorImportMezok] = {
    "Mennyiség megadás", "Ár megadás", "Áfakód megadás", "Termék nevének megadása",
    "Sor megjegyzés",    "Kategória",  "Vtsz (KN)",      "Gyártási számok vesszővel",
    "Adattörlő kód"};

bool flagField(const QString& mezo, int i) {
    return i < mezo.size() && mezo.at(i).toUpper() == QLatin1Char('I');
}

// A number with a decimal comma or point, spaces allowed between the
// thousands; nothing when it is not one.
std::optional<Decimal> szam(const QString& s) {
    // Ordinary spaces and no-break spaces are dropped and a comma becomes a point before parsing,
    // so " 1 234,5 " is read as 1234.5 and "+3" as 3.
    QString t = s.trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    return Decimal::parse(t);
}

// Trims, then removes one pair of surrounding double quotes and turns each doubled quote inside
// into a single one, so "a ""b""" becomes a "b"; a lone quote character is left as it is.
QString unquote(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return s;
}

// Any of semicolon, pipe and tab separates fields, and empty fields are kept, so "A;;3" gives
// three fields with an empty middle one; a separator inside quotes still splits.
QStringList mezok(const QString& line) {
    static const QRegularExpression sep(QStringLiteral("[;|\t]"));
    return line.split(sep);
}

// The index in the message counts non-empty lines from 0, or groups in arrangement 0.
QString importLineError(int index, const QString& line, const QString& reason) {
    return QStringLiteral("Hibás sor: %1/ %2 (%3)").arg(index).arg(line, reason);
}

} // namespace

TSorImportOlvasas sorImportOlvas(const QString& text, int rend, const QString& mezo,
                                 const TSorImportKorulmeny& k) {
    TSorImportOlvasas out;
    QStringList lines;
    // Lines are split on CRLF, CR or LF, trimmed, and blank ones dropped, so indexes count only
    // the lines that carry text.
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            lines << t;
    }
    if (rend == 0) {
        // One item per group of lines, each flagged value on its own line.
        QList<int> flagged;
        // Arrangement 0 looks only at the first five flags (quantity, price, VAT code, name,
        // remark); with "IINII" a group is the item code plus four lines, five lines in all.
        for (int f = 0; f < 5; ++f)
            if (flagField(mezo, f))
                flagged << f;
        const int group = 1 + int(flagged.size());
        int index = 0;
        for (int at = 0; at < lines.size(); at += group, ++index) {
            // A trailing group cut short gives one error, naming the group's first line, and
            // reading stops there.
            if (at + group > lines.size()) {
                out.hibak << importLineError(index, lines.at(at),
                                             QStringLiteral("a csoport nem teljes"));
                break;
            }
            TSorImportSor s;
            s.index = index;
            // Only this arrangement upper-cases the item code; arrangements 1 and 2 keep it as
            // written.
            s.cikkszam = upperAscii(lines.at(at));
            QString reason;
            // Each failing field overwrites the reason, so only the last bad field of a group is
            // reported.
            for (int i = 0; i < flagged.size(); ++i) {
                const QString v = lines.at(at + 1 + i);
                switch (flagged.at(i)) {
                case 0:
                    if (auto d = szam(v))
                        s.db = *d;
                    else
                        reason = QStringLiteral("a mennyiség nem szám");
                    break;
                case 1:
                    if (auto d = szam(v))
                        s.ar = *d;
                    else
                        reason = QStringLiteral("az ár nem szám");
                    break;
                case 2: {
                    bool ok = false;
                    // toInt gives 0 with ok false on bad text; the row then goes to the errors, so
                    // that 0 is never used.
                    s.afakod = v.toInt(&ok);
                    s.afakodKell = true;
                    if (!ok)
                        reason = QStringLiteral("az áfakód nem szám");
                    break;
                }
                case 3:
                    s.nev = v;
                    break;
                case 4:
                    s.megj = sqlUnescape(v);
                    break;
                }
            }
            // In this function the forced VAT code 0 is set only in arrangement 0, after reading,
            // so it overrides a code read from the text; quantities here are not multiplied by
            // k.elojel.
            if (k.nullaAfa) {
                s.afakod = 0;
                s.afakodKell = true;
            }
            if (!reason.isEmpty())
                out.hibak << importLineError(index, lines.at(at), reason);
            else
                out.sorok << s;
        }
        return out;
    }
    // Arrangements 1 and 2: each line is one row, its fields split by mezok.
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines.at(index);
        const QStringList f = mezok(line);
        TSorImportSor s;
        // In arrangement 2 every row gets index 0, while error messages still carry the real line
        // index.
        s.index = rend == 2 ? 0 : index;
        QString reason;
        if (rend == 2) {
            // Name, item code, net unit price, quantity.
            if (f.size() < 4) {
                out.hibak << importLineError(index, line, QStringLiteral("kevés mező"));
                continue;
            }
            s.nev = unquote(f.at(0));
            s.cikkszam = unquote(f.at(1));
            const auto ar = szam(f.at(2));
            const auto db = szam(f.at(3));
            if (!ar)
                reason = QStringLiteral("az ár nem szám");
            else if (!db)
                reason = QStringLiteral("a mennyiség nem szám");
            else {
                s.ar = *ar;
                // The sign of the document applies to the quantity only: with elojel -1, "2"
                // becomes -2 and the price stays positive.
                s.db = *db * Decimal(k.elojel);
            }
            // Arrangement 2 carries no VAT code, so every row takes the settings' default code.
            s.afakod = k.alapAfakod;
            s.afakodKell = true;
        } else {
            // Item code, one field per flag that is on, then the warranty period.
            int need = 1;
            for (int i = 0; i < kSorImportMezok; ++i)
                need += flagField(mezo, i) ? 1 : 0;
            if (f.size() < need) {
                out.hibak << importLineError(index, line, QStringLiteral("kevés mező"));
                continue;
            }
            s.cikkszam = f.at(0).trimmed();
            int at = 1;
            // Reads the next field trimmed and moves on; the order of the blocks below fixes the
            // field order to the flag order.
            auto next = [&] { return f.at(at++).trimmed(); };
            if (flagField(mezo, 0)) {
                if (auto d = szam(next()))
                    s.db = *d * Decimal(k.elojel);
                else
                    reason = QStringLiteral("a mennyiség nem szám");
            }
            if (flagField(mezo, 1)) {
                if (auto d = szam(next()))
                    s.ar = *d;
                else
                    reason = QStringLiteral("az ár nem szám");
            }
            if (flagField(mezo, 2)) {
                bool ok = false;
                s.afakod = next().toInt(&ok);
                s.afakodKell = true;
                if (!ok)
                    reason = QStringLiteral("az áfakód nem szám");
                // A VAT-exempt seller sells at the exempt code, at the gross price.
                if (ok && k.adomentes && s.afakod < 6) {
                    s.afakod = 6;
                    if (s.ar)
                        s.ar = (*s.ar * Decimal::fromUnits(127, 2)).rounded(6);
                }
            }
            // The name and the remark are taken without trimming, unlike the other fields.
            if (flagField(mezo, 3))
                s.nev = f.at(at++);
            if (flagField(mezo, 4))
                s.megj = sqlUnescape(f.at(at++));
            if (flagField(mezo, 5))
                s.kategoria = next();
            if (flagField(mezo, 6))
                s.vtsz = next();
            if (flagField(mezo, 7)) {
                // Serial numbers are split on commas and trimmed; the first empty one ends the
                // list and at most 1000 are kept, so "A1, A2,,A3" gives A1 and A2.
                const QStringList g = next().split(QLatin1Char(','));
                for (int i = 0; i < g.size() && i < 1000; ++i) {
                    const QString n = g.at(i).trimmed();
                    if (n.isEmpty())
                        break;
                    s.gyszamok << n;
                }
            }
            if (flagField(mezo, 8))
                s.adattorlo = next();
            // A field after the flagged ones is the warranty period; any further fields are
            // ignored.
            if (at < f.size())
                s.gariido = f.at(at).trimmed();
        }
        // A missing item code replaces any earlier reason; in arrangement 2 it can come from an
        // empty quoted field.
        if (s.cikkszam.isEmpty())
            reason = QStringLiteral("hiányzik a cikkszám");
        if (!reason.isEmpty())
            out.hibak << importLineError(index, line, reason);
        else
            out.sorok << s;
    }
    return out;
}

// A leading UTF-8 byte-order mark is dropped and the rest read as UTF-8; otherwise a strict UTF-8
// decode is tried, and any invalid sequence sends the whole text to the Windows-1250 decoder
// instead.
QString sorImportFajlSzoveg(const QByteArray& bytes) {
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(b.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8.decode(b);
    if (!utf8.hasError())
        return t;
    return decodeCp1250(b);
}

// ---- the dialog ----

Tfrm_SorHozzaImport::Tfrm_SorHozzaImport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_SorHozzaImport"));
    setWindowTitle(QStringLiteral("Sorok hozzáadása import"));
    auto* main = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("Megnyit"), this);
    open->setObjectName(QStringLiteral("Megnyit"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    auto* paste = new QPushButton(QStringLiteral("Beilleszt"), this);
    paste->setObjectName(QStringLiteral("Beilleszt"));
    tools->addWidget(open);
    tools->addWidget(paste);
    tools->addStretch();
    main->addLayout(tools);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Memo1"));
    main->addWidget(text_, 1);

    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    // The item code box is always checked and disabled: it has no flag letter, since the item code
    // is always the first field.
    auto* kod = new QCheckBox(QStringLiteral("Cikkszám megadás kötelező"), box);
    kod->setChecked(true);
    kod->setEnabled(false);
    g->addWidget(kod, 0, 0);
    const QString mezo = Beall.SHMezo;
    // One checkbox per flag, named CheckBox1 to CheckBox9, checked from the settings' letters; the
    // cell (i+1)%5, (i+1)/5 puts flags 0 to 3 in rows 1 to 4 of column 0 under the item code box,
    // and flags 4 to 8 in rows 0 to 4 of column 1.
    for (int i = 0; i < kSorImportMezok; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kMezoNevek[i]), box);
        c->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        c->setChecked(flagField(mezo, i));
        flags_ << c;
        g->addWidget(c, (i + 1) % 5, (i + 1) / 5);
    }
    g->addWidget(new QLabel(QStringLiteral("Rendezés"), box), 0, 2);
    rend_ = new QComboBox(box);
    rend_->setObjectName(QStringLiteral("Rendezes"));
    rend_->addItems({QStringLiteral("Egymás alatt"),
                     QStringLiteral("Egymás mellett pontosvesszővel"),
                     QStringLiteral("Spec: Megnevezés, cikkszám, nettó, db")});
    // The stored arrangement is clamped to 0..2, so an out-of-range setting still selects an
    // existing entry.
    rend_->setCurrentIndex(qBound(0, Beall.SHImpRend, 2));
    g->addWidget(rend_, 1, 2);
    g->addWidget(
        new QLabel(QStringLiteral("Változás:\nÁfa kulcs % helyett Áfakód megadás\n"
                                  "Használható határolók: pontosvessző (;) ,cső(|), tab (#9)"),
                   box),
        2, 2, 3, 1);
    main->addWidget(box);

    auto* archive = new QHBoxLayout;
    move_ = new QCheckBox(QStringLiteral("File áthelyezése"), this);
    move_->setObjectName(QStringLiteral("Athelyez"));
    // The archive folder comes from the settings, while the move box always starts unchecked.
    folder_ = new QLineEdit(Beall.SHUjUtvonal, this);
    folder_->setObjectName(QStringLiteral("Utvonal"));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    archive->addWidget(move_);
    archive->addWidget(folder_, 1);
    archive->addWidget(browse);
    main->addLayout(archive);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("Elfogad"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Elfogad"));
    auto* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Megsem"));
    auto* help = buttons->addButton(QStringLiteral("Súgó"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("Sugo"));
    main->addWidget(buttons);
    auto* okKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Return")), this);
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The chapter of the line import in the maker's documentation.
    auto openHelp = [] {
        windowServices().openHelp(QStringLiteral("prgdocs/index.php?prg=5&fejezet=6&alfejezet=2"));
    };
    connect(help, &QPushButton::clicked, this, openHelp);
    connect(helpKey, &QShortcut::activated, this, openHelp);

    // A chosen file replaces the text in the editor; a cancelled file dialog changes nothing.
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Import betöltés"), fajlDialogusMappa(),
            QStringLiteral("Text állományok (*.txt *.csv);;Minden file (*)"));
        if (!path.isEmpty())
            megnyit(path);
    });
    connect(paste, &QPushButton::clicked, this, [this] { text_->paste(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Archív útvonala"),
                                                            fajlDialogusMappa(folder_->text()));
        if (!d.isEmpty())
            folder_->setText(d);
    });
    // The button and Ctrl+Return both store the settings before closing; "Mégsem" stores nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        elfogad();
        accept();
    });
    connect(okKey, &QShortcut::activated, this, [this] {
        elfogad();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(720, 520);
}

// The whole file is read and decoded by sorImportFajlSzoveg; file_ is set only on success and
// stays set even if the text is edited afterwards.
bool Tfrm_SorHozzaImport::megnyit(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        msgError(QStringLiteral("A fájl nem olvasható: ") + path + QStringLiteral("\r\n") +
                     f.errorString(),
                 this);
        return false;
    }
    text_->setPlainText(sorImportFajlSzoveg(f.readAll()));
    file_ = path;
    return true;
}

// One letter per checkbox in flag order, "I" when checked and "N" otherwise; with only the first
// two checked this gives "IINNNNNNN", the string sorImportOlvas reads with flagField.
void Tfrm_SorHozzaImport::elfogad() {
    QString mezo;
    for (QCheckBox* c : flags_)
        mezo += c->isChecked() ? QLatin1Char('I') : QLatin1Char('N');
    Beall.SHMezo = mezo;
    Beall.SHImpRend = rend_->currentIndex();
    Beall.SHUjUtvonal = folder_->text().trimmed();
}

// Both outputs are cleared first, so a cancelled dialog leaves them empty.
void sorImportAblak(QString& text, QString* moveFile) {
    Tfrm_SorHozzaImport w(QApplication::activeWindow());
    text.clear();
    if (moveFile)
        moveFile->clear();
    if (w.exec() != QDialog::Accepted)
        return;
    text = w.szoveg()->toPlainText();
    // The file is handed back only when the move box is checked and a file was loaded, whatever
    // was typed over its text.
    if (moveFile && w.athelyez()->isChecked() && !w.fajl().isEmpty())
        *moveFile = w.fajl();
}

// The folder is read from the settings that elfogad stored, not from the dialog itself.
bool sorImportArchival(const QString& file) {
    const QString folder = Beall.SHUjUtvonal.trimmed();
    if (file.isEmpty() || folder.isEmpty() || !QDir(folder).exists())
        return false;
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    // An existing file of the same name in the folder is never overwritten: the move is refused
    // and the file stays in place.
    if (QFileInfo::exists(target))
        return false;
    return QFile::rename(file, target);
}

// ---- quick lines ----

namespace {

// Model column order; mColumns is the column count, 7.
enum MindCol { mCikkszam, mNev, mAfakulcs, mBrutto, mNetto, mDb, mAfakod, mColumns };

} // namespace

Tfrm_MindHozza::Tfrm_MindHozza(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_MindHozza"));
    setWindowTitle(QStringLiteral("Gyors számlakészítés"));
    auto* main = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("Gyors számlakészítés"), this);
    QFont hf = head->font();
    hf.setBold(true);
    head->setFont(hf);
    main->addWidget(head);
    model_ = new QStandardItemModel(0, mColumns, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Cikkszám"), QStringLiteral("Megnevezés"),
                                       QStringLiteral("Áfakulcs"), QStringLiteral("Bruttó egys.ár"),
                                       QStringLiteral("Nettó egys.ár"), QStringLiteral("Mennyiség"),
                                       QStringLiteral("afakod")});
    // Items not marked deleted, ordered by item code; an item whose VAT code has no row in afakod
    // gets rate 0 through the left join and COALESCE.
    const auto rows = sqlRows(QStringLiteral(
        "SELECT c.cikkszam, c.cikkszam_nev, c.netto, COALESCE(a.afakulcs, 0) AS afakulcs, "
        "c.brutto, c.afakod FROM cikkszam c LEFT JOIN afakod a ON (a.afakod = c.afakod) "
        "WHERE c.torolve = 'N' ORDER BY 1"));
    for (const QSqlRecord& rec : rows) {
        QList<QStandardItem*> items;
        auto fixed = [](const QString& t) {
            auto* i = new QStandardItem(t);
            i->setEditable(false);
            return i;
        };
        // Record fields map to columns as code 0, name 1, rate 3, gross 4, net 2 and VAT code 5;
        // only the gross, net and quantity cells are editable, and the quantity starts empty.
        items << fixed(rec.value(0).toString()) << fixed(rec.value(1).toString())
              << fixed(shownNumber(QString(), Decimal::fromVariant(rec.value(3))))
              << new QStandardItem(shownNumber(QString(), Decimal::fromVariant(rec.value(4))))
              << new QStandardItem(shownNumber(QString(), Decimal::fromVariant(rec.value(2))))
              << new QStandardItem(QString()) << fixed(rec.value(5).toString());
        for (int c : {int(mAfakulcs), int(mBrutto), int(mNetto), int(mDb)})
            items[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_->appendRow(items);
    }
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setColumnHidden(mAfakod, true);
    // Only one price column is shown, net when Alapnetto is set and gross otherwise; sorok and
    // accept read the same choice.
    grid_->setColumnHidden(Beall.Alapnetto ? mBrutto : mNetto, true);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gridColumnShares(grid_, {0.2, 0.4, 0.1, 0.15, 0.15});
    gridMarkColumn(grid_, mCikkszam);
    main->addWidget(grid_, 1);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("Kész"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Kesz"));
    auto* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Megsem"));
    main->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The cursor starts in the first row's quantity cell.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, mDb));
    // A typed price or quantity that is no number is refused in its cell:
    // the message comes once the edit has closed, then the cell is edited again.
    connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // Changes in other columns and texts that read as numbers pass without a message.
        if (!szamOszlop(item->column()) || szamRendben(item->text()))
            return;
        const QPersistentModelIndex index(item->index());
        // The zero-delay timer shows the message only after the editor has closed; the persistent
        // index stays valid if rows move, and the text is checked again in case it was changed in
        // the meantime.
        QTimer::singleShot(0, this, [this, index] {
            // Not again when "Kész" has shown it and opened the cell already.
            if (index.isValid() && !grid_->indexWidget(index) &&
                !szamRendben(index.data().toString()))
                hibasSzam(index);
        });
    });
    resize(760, 520);
}

bool Tfrm_MindHozza::szamOszlop(int column) {
    return column == mBrutto || column == mNetto || column == mDb;
}

// A blank cell counts as valid and is read as 0 by sorok.
bool Tfrm_MindHozza::szamRendben(const QString& text) {
    return text.trimmed().isEmpty() || szam(text).has_value();
}

// The message names the column header, the row's item code and the bad text, then the cell is
// opened for editing again.
void Tfrm_MindHozza::hibasSzam(const QModelIndex& index) {
    msgError(QStringLiteral("Hibás szám: %1 (%2): %3")
                 .arg(model_->horizontalHeaderItem(index.column())->text(),
                      model_->item(index.row(), mCikkszam)->text(), index.data().toString()),
             this);
    grid_->setCurrentIndex(index);
    grid_->setFocus();
    grid_->edit(index);
}

void Tfrm_MindHozza::accept() {
    // An edit still open is taken first; a cell that is no number keeps
    // the window open.
    if (QWidget* editor = grid_->indexWidget(grid_->currentIndex()))
        editor->clearFocus();
    for (int r = 0; r < model_->rowCount(); ++r)
        for (int c : {int(mBrutto), int(mNetto), int(mDb)})
            if (!grid_->isColumnHidden(c) && !szamRendben(model_->item(r, c)->text())) {
                hibasSzam(model_->index(r, c));
                return;
            }
    QDialog::accept();
}

QList<docdata::DocumentLine> Tfrm_MindHozza::sorok() const {
    QList<docdata::DocumentLine> out;
    for (int r = 0; r < model_->rowCount(); ++r) {
        // A blank or unreadable cell counts as 0.
        auto num = [&](int c) { return szam(model_->item(r, c)->text()).value_or(Decimal()); };
        const Decimal db = num(mDb);
        const Decimal kulcs = num(mAfakulcs);
        // Prices entered gross are turned net at the item's rate.
        const Decimal netto =
            Beall.Alapnetto
                ? num(mNetto)
                : num(mBrutto).dividedBy(Decimal(1) + kulcs.dividedBy(Decimal(100), 6), 6);
        // Rows whose quantity or net price is 0, including untouched rows with an empty quantity,
        // give no line.
        if ((db * netto).isZero())
            continue;
        docdata::DocumentLine l;
        l.item = model_->item(r, mCikkszam)->text();
        l.quantity = db;
        l.unitPrice = netto;
        // The VAT code comes from the hidden column; an empty code reads as 0.
        l.vatCode = model_->item(r, mAfakod)->text().toInt();
        out << l;
    }
    return out;
}

QList<docdata::DocumentLine> mindHozzaSorok() {
    Tfrm_MindHozza w(QApplication::activeWindow());
    if (w.exec() != QDialog::Accepted)
        return {};
    return w.sorok();
}
