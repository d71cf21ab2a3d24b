// The Rlb60 export: the booked invoices of a period into the accounting program's dBase table.
#include "interfaces/Rlb60.h"
#include "foundation/i18n/QtForditas.h"

#include "interfaces/Konyveles.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "master_data/data/Ugyfel.h"

#include <shapefil.h>

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <climits>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

// Looked up case-insensitively in the chosen folder by rlb60Tabla.
const char* const kTabla = "kszlaket.DBF";
// Ini section that keeps the export folder between runs.
const QString kSection = QStringLiteral("frm_Rlb60");

// A field of the table: dBase type ('C' text, 'N' number, 'L' logical, 'D'
// date) and, for a text, its width; the view's column it takes.
struct Mezo {
    const char* name;
    char type;
    int width;
    const char* column;
};

// Order matters: fieldIndexes returns indexes in this same order, and writeRow and
// rlb60MezoElteres pair them by position. Width counts only for 'C' fields. An 'N' field is
// checked for type and for no decimals only.
const Mezo kMezok[] = {
    {"KONYVEL", 'L', 0, nullptr},      {"KELT", 'D', 0, "kelt"},
    {"DATUM", 'D', 0, "datum"},        {"FIZHAT", 'D', 0, "fizhat"},
    {"BIZSZAM", 'C', 30, "bizszam"},   {"PARTKOD", 'N', 0, "partkod"},
    {"CEGNEV", 'C', 25, "cegnev"},     {"IRSZAM", 'C', 6, "irszam"},
    {"VAROS", 'C', 30, "varos"},       {"CIM", 'C', 50, "cim"},
    {"SZOVEG", 'C', 25, "szoveg"},     {"FIZMOD", 'N', 0, "fizmod"},
    {"AFAKOD1", 'N', 0, "afakod1"},    {"AFAKOD2", 'N', 0, "afakod2"},
    {"AFAKOD3", 'N', 0, "afakod3"},    {"AFAKOD4", 'N', 0, "afakod4"},
    {"NETTO1", 'N', 0, "netto1"},      {"NETTO2", 'N', 0, "netto2"},
    {"NETTO3", 'N', 0, "netto3"},      {"NETTO4", 'N', 0, "netto4"},
    {"AFA1", 'N', 0, "afa1"},          {"AFA2", 'N', 0, "afa2"},
    {"AFA3", 'N', 0, "afa3"},          {"AFA4", 'N', 0, "afa4"},
    {"KIEGY", 'L', 0, "kiegy"},        {"PENZKOD", 'C', 1, "penzkod"},
    {"KIEGYBIZ", 'C', 15, "kiegybiz"}, {"KIEGYDAT", 'D', 0, "kiegydat"},
    {"AFADAT", 'D', 0, "afadat"},      {"ADOSZAM", 'C', 13, "adoszam"},
};

// Deleter for Dbf; it skips a null handle, so a failed open is freed without a DBFClose call.
struct DbfClose {
    void operator()(DBFInfo* h) const {
        if (h != nullptr)
            DBFClose(h);
    }
};
using Dbf = std::unique_ptr<DBFInfo, DbfClose>;

// Converts to the local 8-bit file-name encoding that shapelib's char* paths need.
QByteArray local(const QString& path) {
    return QFile::encodeName(path);
}

// Mode "rb" opens read-only, "rb+" for update. A handle that cannot be opened becomes a Failure
// naming the path.
Result<Dbf> open(const QString& path, const char* mode) {
    Dbf h(DBFOpen(local(path).constData(), mode));
    if (!h)
        return Failure(QStringLiteral("A(z) %1 nem olvasható dBase táblaként.").arg(path));
    return h;
}

// Field index of each expected field in the table, by name.
QList<int> fieldIndexes(DBFHandle h) {
    // DBFGetFieldIndex gives -1 for a missing field. rlb60MezoElteres reports such fields before
    // any row is written.
    QList<int> out;
    for (const Mezo& m : kMezok)
        out << DBFGetFieldIndex(h, m.name);
    return out;
}

// A date as dBase stores it, the number YYYYMMDD (shapelib writes a date
// field as a number); 0 for none.
int dbfDate(const QVariant& v) {
    // A valid date with year Y, month M and day D becomes Y*10000 + M*100 + D, e.g. 2020*10000 +
    // 3*100 + 5 = 20200305. Null or invalid gives 0.
    const QDate d = v.toDate();
    return v.isNull() || !d.isValid() ? 0 : d.year() * 10000 + d.month() * 100 + d.day();
}

// A whole number a numeric field needs: the view gives one for every
// invoice; a missing one is refused with the document named.
Result<int> wholeNumber(const QSqlQuery& q, const char* column, const QString& doc) {
    const QVariant v = q.value(QString::fromLatin1(column));
    bool ok = false;
    // Parsed from text, so "12" passes while "12.0", "" or a value beyond int range is refused
    // with the document number and the raw value.
    const qlonglong n = v.toString().toLongLong(&ok);
    if (v.isNull() || !ok || n < INT_MIN || n > INT_MAX)
        return Failure(QStringLiteral("A(z) %1 számla %2 adata nem egész szám: \"%3\".")
                           .arg(doc, QString::fromLatin1(column), v.toString()));
    return int(n);
}

// Writes every field of one record from the current query row. The first field that cannot be
// converted or written stops the row with a message naming the document (bizszam) and the column
// or field.
Result<void> writeRow(DBFHandle h, int row, const QList<int>& idx, const QSqlQuery& q) {
    const QString doc = q.value(QStringLiteral("bizszam")).toString();
    for (int i = 0; i < int(std::size(kMezok)); ++i) {
        const Mezo& m = kMezok[i];
        const int f = idx[i];
        int ok = 1;
        if (m.column == nullptr) { // KONYVEL: always true
            ok = DBFWriteLogicalAttribute(h, row, f, 'T');
        } else if (m.type == 'L') {
            // A logical column must still be a whole number: 1 gives 'T', any other whole number
            // 'F'.
            const Result<int> n = wholeNumber(q, m.column, doc);
            if (!n.ok())
                return Failure(n.error());
            ok = DBFWriteLogicalAttribute(h, row, f, n.value() == 1 ? 'T' : 'F');
        } else if (m.type == 'D') {
            const int d = dbfDate(q.value(QString::fromLatin1(m.column)));
            // Only kiegydat and afadat may be empty. Any other missing date refuses the invoice.
            const bool optional =
                qstrcmp(m.column, "kiegydat") == 0 || qstrcmp(m.column, "afadat") == 0;
            if (d == 0 && !optional)
                return Failure(QStringLiteral("A(z) %1 számlának nincs %2 dátuma.")
                                   .arg(doc, QString::fromLatin1(m.column)));
            // No date is a blank field.
            char blank[] = "        ";
            // Eight spaces, the width of a dBase date, are written raw as the empty date.
            ok = d == 0 ? DBFWriteAttributeDirectly(h, row, f, blank)
                        : DBFWriteIntegerAttribute(h, row, f, d);
        } else if (m.type == 'N') {
            // Only fizmod turns a null into 0. A non-null fizmod that is not a whole number is
            // still refused, like every other numeric column.
            const bool nullIsZero = qstrcmp(m.column, "fizmod") == 0;
            const QVariant v = q.value(QString::fromLatin1(m.column));
            int n = 0;
            if (!(nullIsZero && v.isNull())) {
                const Result<int> whole = wholeNumber(q, m.column, doc);
                if (!whole.ok())
                    return Failure(whole.error());
                n = whole.value();
            }
            ok = DBFWriteIntegerAttribute(h, row, f, n);
        } else {
            // The table's text fields are as wide as the accounting program
            // reads them: a longer text is cut to the field.
            const QByteArray t =
                encodeCp1250(q.value(QString::fromLatin1(m.column)).toString()).left(m.width);
            // The cut happens on the CP1250 bytes, one byte per character, so Width bytes equal
            // Width characters.
            ok = DBFWriteStringAttribute(h, row, f, t.constData());
        }
        if (!ok)
            return Failure(QStringLiteral("A(z) %1 számla %2 mezője nem írható a táblába.")
                               .arg(doc, QString::fromLatin1(m.name)));
    }
    return {};
}

} // namespace

// Returns the file's real name with its own letter case, so later renames keep it. Directories are
// ignored; the result is empty when no file matches.
QString rlb60Tabla(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(QString::fromLatin1(kTabla), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

// Lists the differences between the table and kMezok, and an empty list means the layout matches.
// A Failure comes only when the table cannot be opened.
Result<QStringList> rlb60MezoElteres(const QString& dbfPath) {
    Result<Dbf> opened = open(dbfPath, "rb");
    if (!opened.ok())
        return Failure(opened.error());
    const Dbf h = std::move(opened).value();
    QStringList out;
    const QList<int> idx = fieldIndexes(h.get());
    for (int i = 0; i < int(std::size(kMezok)); ++i) {
        const Mezo& m = kMezok[i];
        const QString name = QString::fromLatin1(m.name);
        if (idx[i] < 0) {
            out << name + QStringLiteral(": hiányzik");
            continue;
        }
        const char type = DBFGetNativeFieldType(h.get(), idx[i]);
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h.get(), idx[i], nullptr, &width, &decimals);
        // A float ('F') field is accepted where 'N' is expected. For each field only the first
        // mismatch is reported: type, then text width, then decimals.
        if (type != m.type && !(m.type == 'N' && type == 'F'))
            out << name + QStringLiteral(": típusa %1, nem %2")
                              .arg(QLatin1Char(type))
                              .arg(QLatin1Char(m.type));
        else if (m.type == 'C' && width != m.width)
            out << name + QStringLiteral(": hossza %1, nem %2").arg(width).arg(m.width);
        else if (m.type == 'N' && decimals != 0)
            out << name + QStringLiteral(": tizedesjegyeket tart");
    }
    const int count = DBFGetFieldCount(h.get());
    for (int f = 0; f < count; ++f) {
        // Zeroed buffer sized for shapelib's longest field name plus the terminator.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(h.get(), f, name, nullptr, nullptr);
        bool known = false;
        // Names are compared case-insensitively; any field not in kMezok is reported as unknown.
        for (const Mezo& m : kMezok)
            known = known || qstricmp(m.name, name) == 0;
        if (!known)
            out << QString::fromLatin1(name) + QStringLiteral(": ismeretlen mező");
    }
    return out;
}

// Steps run in order. The table is found, its layout checked, partner codes assigned, the rows
// queried, written into an empty clone, and the clone swapped in. If Progress returns false, the
// copy is deleted, the table is left as it was, and -1 comes back.
Result<int> rlb60Export(const QDate& from, const QDate& to, const QString& folder,
                        const std::function<bool(int done, int total)>& progress) {
    const QString table = rlb60Tabla(folder);
    if (table.isEmpty())
        return Failure(QStringLiteral("A(z) %1 mappában nincs %2 állomány.")
                           .arg(QDir::toNativeSeparators(folder), QString::fromLatin1(kTabla)));
    const Result<QStringList> wrong = rlb60MezoElteres(table);
    if (!wrong.ok())
        return Failure(wrong.error());
    if (!wrong.value().isEmpty())
        return Failure(
            QStringLiteral("A(z) %1 mezői nem az Rlb60 által várt mezők, a tábla nem tölthető:\n%2")
                .arg(QDir::toNativeSeparators(table), wrong.value().join(QLatin1Char('\n'))));
    // Partners are named by their codes.
    masterdata::ugyfelKodokKiosztasa();
    QSqlQuery q = konyvelesLekerdezes(
        QStringLiteral("SELECT * FROM vw_rlb60 WHERE datum BETWEEN ? AND ? ORDER BY szla"),
        {from, to});
    // QSqlQuery::size() is -1 when the driver cannot tell the row count, so Progress may receive
    // -1 as the total.
    const int total = q.size();

    // The new rows go into an empty copy beside the table, which then
    // takes the table's place.
    // shapelib names what it makes "*.dbf".
    const QString work = QFileInfo(table).dir().filePath(QStringLiteral("kszlaket-uj.dbf"));
    // Any leftover copy from an earlier run is removed first so the clone starts empty.
    QFile::remove(work);
    Result<Dbf> old = open(table, "rb");
    if (!old.ok())
        return Failure(old.error());
    // The clone takes the original's field layout with no records. The original is closed at once
    // because it is no longer needed.
    Dbf h(DBFCloneEmpty(old.value().get(), local(work).constData()));
    old.value().reset();
    if (!h)
        return Failure(QStringLiteral("A(z) %1 mappába nem írható: %2")
                           .arg(QDir::toNativeSeparators(folder), work));
    h.reset(); // DBFCloneEmpty leaves the copy open read-only in some versions
    // Reopened for update, since rows are appended through this handle.
    Result<Dbf> copy = open(work, "rb+");
    if (!copy.ok()) {
        QFile::remove(work);
        return Failure(copy.error());
    }
    h = std::move(copy).value();
    const QList<int> idx = fieldIndexes(h.get());
    // Zero-based record number. Writing to record number N when the table holds N records makes
    // shapelib append a new record.
    int row = 0;
    while (q.next()) {
        const Result<void> written = writeRow(h.get(), row, idx, q);
        if (!written.ok()) {
            h.reset();
            QFile::remove(work);
            return Failure(written.error());
        }
        ++row;
        if (progress && !progress(row, total)) {
            h.reset();
            QFile::remove(work);
            return -1;
        }
    }
    // Closed before renaming so every row is flushed and the file is free to move.
    h.reset();
    // Keep the table's own name (letter case) and put the copy in its place.
    const QString backup = table + QStringLiteral(".regi");
    // The table moves to "<name>.regi" and the copy takes its exact name. If either rename fails,
    // the old table is moved back and the copy deleted.
    QFile::remove(backup);
    if (!QFile::rename(table, backup) || !QFile::rename(work, table)) {
        QFile::rename(backup, table);
        QFile::remove(work);
        return Failure(
            QStringLiteral("A(z) %1 nem cserélhető le.").arg(QDir::toNativeSeparators(table)));
    }
    // The backup is dropped only after both renames succeed; the count of written invoices is
    // returned.
    QFile::remove(backup);
    return row;
}

// ---- the window ---------------------------------------------------------------------

Tfrm_Rlb60::Tfrm_Rlb60(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Rlb60"));
    setWindowTitle(QStringLiteral("Rlb60.dbf interface"));
    auto* g = new QGridLayout(this);
    // The default period is the previous calendar month, from its first day to the day before the
    // following month's first day.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    dtTol = new QDateEdit(monthFirstDay(lastMonth), this);
    dtTol->setObjectName(QStringLiteral("dtTol"));
    dtIg = new QDateEdit(monthFirstDay(lastMonth).addMonths(1).addDays(-1), this);
    dtIg->setObjectName(QStringLiteral("dtIg"));
    for (QDateEdit* e : {dtTol, dtIg}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    }
    g->addWidget(new QLabel(QStringLiteral("Időszak"), this), 0, 0);
    g->addWidget(dtTol, 0, 1);
    g->addWidget(dtIg, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Export adatbázis útvonal"), this), 1, 0);
    edUtvonal = new QLineEdit(this);
    edUtvonal->setObjectName(QStringLiteral("edUtvonal"));
    // The folder comes from the ini, and on first use defaults to an "rlb60" folder inside
    // DataDir.
    edUtvonal->setText(iniReadStr(kSection, QStringLiteral("kszlautvonal"),
                                  QDir(DataDir).filePath(QStringLiteral("rlb60"))));
    g->addWidget(edUtvonal, 1, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("bUtvonal"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Export mappa"),
                                                            fajlDialogusMappa(edUtvonal->text()));
        if (!d.isEmpty())
            edUtvonal->setText(d);
    });
    g->addWidget(browse, 1, 2);
    auto* note = new QLabel(QStringLiteral("A mappában lennie kell egy kszlaket.DBF nevű "
                                           "állománynak, ezt tölti fel a program; a korábban "
                                           "legyűjtött adatok felülíródnak."),
                            this);
    note->setWordWrap(true);
    g->addWidget(note, 2, 0, 1, 3);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("pbHaladas"));
    progress->setValue(0);
    g->addWidget(progress, 3, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(this);
    auto* run =
        buttons->addButton(QStringLiteral("Adatok legyűjtése"), QDialogButtonBox::ActionRole);
    run->setObjectName(QStringLiteral("bLegyujtes"));
    // Neither button is auto-default, so Enter reaches keyPressEvent instead of pressing a button.
    run->setAutoDefault(false);
    buttons->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole)
        ->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, [this] {
        LastAction = objectName() + QStringLiteral(".Legyujtes");
        Legyujtes();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    g->addWidget(buttons, 4, 0, 1, 3);
    applyFontSize(this);
}

// Asks for confirmation first. Returns true only when the export succeeds. An exception is shown
// like a failed result, and the progress bar goes back to 0 in every outcome after the run.
bool Tfrm_Rlb60::Legyujtes() {
    if (!msgYesNo(
            QStringLiteral("A legyűjtéssel a korábban legyűjtött adatok törlődnek. Folytassam?"),
            QStringLiteral("Megerősítés"), this))
        return false;
    // Placeholder; rlb60Export's result replaces it unless that call throws.
    Result<int> rows = Failure();
    try {
        rows = rlb60Export(dtTol->date(), dtIg->date(), edUtvonal->text(),
                           [this](int done, int total) {
                               // The maximum is at least 1, so an unknown total of -1 still gives
                               // the bar a valid range.
                               progress->setMaximum(qMax(1, total));
                               progress->setValue(done);
                               // Lets the window repaint during the export while keeping clicks
                               // and keys out. The callback always returns true, so the run is
                               // never cancelled from here.
                               QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                               return true;
                           });
    } catch (const std::exception& e) {
        progress->setValue(0);
        msgError(QString::fromUtf8(e.what()), this);
        return false;
    }
    progress->setValue(0);
    if (!rows.ok()) {
        msgError(rows.error(), this);
        return false;
    }
    msgInfo(QStringLiteral("KSzlaKet.DBF file kész. (%1 számla)").arg(rows.value()), this);
    return true;
}

void Tfrm_Rlb60::done(int r) {
    // The folder is saved on every close, Bezár included. A failed save is shown, but the dialog
    // closes anyway.
    const Result<void> saved =
        iniWriteStr(kSection, QStringLiteral("kszlautvonal"), edUtvonal->text());
    if (!saved.ok())
        msgError(saved.error(), this);
    QDialog::done(r);
}

void Tfrm_Rlb60::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter starts the export; a plain Enter only moves focus to the next field.
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        Legyujtes();
        return;
    }
    if (enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void rlb60Ablak(QWidget* parent) {
    // Modal; the dialog lives on the stack until exec() returns.
    Tfrm_Rlb60 frm(parent);
    frm.exec();
}
