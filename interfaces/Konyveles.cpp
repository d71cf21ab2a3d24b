// Accounting exports: the delimited writer over the accounting views, the Kulcs-Soft and the
// Novitax files, and the windows that choose their period and filters.
#include "interfaces/Konyveles.h"

#include "interfaces/FajlValaszt.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/dialogs/Haladas.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/transfer/CsvTransfer.h"
#include "foundation/transfer/ExportSource.h"
#include "master_data/TorzsAdoszam.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsTelephely.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace {

// These columns are needed in the Kulcs views for filtering and ordering, but they are left out of
// every Kulcs file.
const QStringList kKulcsSzuro = {QStringLiteral("szla"),       QStringLiteral("fiztip"),
                                 QStringLiteral("dat_kiadva"), QStringLiteral("dat_szallhat"),
                                 QStringLiteral("telephely"),  QStringLiteral("tadoszam")};

// The file's name with another extension.
QString withExtension(const QString& path, const QString& ext) {
    const QFileInfo fi(path);
    // completeBaseName drops only the last extension: "a.b.csv" with ".001" becomes "a.b.001" in
    // the same folder.
    return fi.dir().filePath(fi.completeBaseName() + ext);
}

QString saveName(QWidget* parent, const QString& title, const QString& proposed) {
    return fajlMentesNev(
        parent, title, proposed, QStringLiteral("csv"),
        {QStringLiteral("CSV állományok (*.csv)"), QStringLiteral("Minden file (*)")});
}

QString periodName(const QDate& from, const QDate& to) {
    return from.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
           to.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
}

QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& d) {
    auto* e = new QDateEdit(d, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    return e;
}

// The period row of a window: the two date edits, this month preset.
void addPeriod(QDialog* d, QGridLayout* g, QDateEdit*& from, QDateEdit*& to) {
    // The period takes grid row 0, columns 0 to 2, so callers lay out their own rows from 1
    // onward.
    const QDate today = QDate::currentDate();
    from = dateEdit(d, "dtTol", monthFirstDay(today));
    to = dateEdit(d, "dtIg", monthLastDay(today));
    g->addWidget(new QLabel(QStringLiteral("Időszak"), d), 0, 0);
    g->addWidget(from, 0, 1);
    g->addWidget(to, 0, 2);
}

// The progress bar on the grid's row Row, below it "Legyűjtés" running Run
// (the action recorded under the window's name) and "Bezár", both unusable
// while Run works.
THaladas* addButtons(QDialog* d, QGridLayout* g, int row, const std::function<void()>& run) {
    auto* haladas = new THaladas(d);
    g->addWidget(haladas, row, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(d);
    auto* b = buttons->addButton(QStringLiteral("Legyűjtés"), QDialogButtonBox::ActionRole);
    b->setObjectName(QStringLiteral("bLegyujtes"));
    buttons->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
    // LastAction is recorded before Run starts. The whole button box, "Bezár" included, is
    // disabled for as long as Run takes.
    QObject::connect(b, &QPushButton::clicked, d, [d, run, buttons] {
        LastAction = d->objectName() + QStringLiteral(".Legyujtes");
        buttons->setEnabled(false);
        run();
        buttons->setEnabled(true);
    });
    // "Bezár" has RejectRole, so pressing it emits rejected() and closes the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    g->addWidget(buttons, row + 1, 0, 1, 3);
    return haladas;
}

} // namespace

QSqlQuery konyvelesLekerdezes(const QString& sql, const QVariantList& values) {
    QSqlQuery q(mainDb());
    // Forward-only iteration keeps the driver from caching rows already read. HighPrecision
    // returns numeric values as text, so decimals are not rounded through double.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    execBound(q, sql, values, sql);
    return q;
}

namespace {

// One file of an accounting export being written: the rows of Sql go into
// a temporary file beside Path, which takes Path's name only on commit().
// A file that cannot be opened or written answers every later call with the
// reason.
class Fajl {
public:
    // QSaveFile writes to a temporary file. A failed open records its reason at once, and write()
    // and commit() then return that reason without touching the database.
    explicit Fajl(const QString& path) : path_(path), f_(path) {
        if (!f_.open(QIODevice::WriteOnly)) {
            fail();
            return;
        }
        // The new file is set to owner read and write only.
        f_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Writes the rows; -1 when Progress stopped it (the file is then dropped).
    Result<qint64> write(const QString& sql, const QVariantList& values, QChar sep,
                         const QStringList& excluded, bool rowNumber, bool header,
                         const TKonyvelesProgress& progress) {
        if (!error_.isEmpty())
            return Failure(error_);
        // Streamed row by row from a connection of its own: memory stays
        // flat however many rows the period holds.
        const QString inlined = sqlWithLiterals({sql, values});
        // The COUNT(*) wrapper is built only when there is a progress callback to feed it.
        // Otherwise an empty count query is passed, and rowCountHint() supplies whatever total the
        // source has.
        const std::unique_ptr<TExportSource> src =
            sqlExportSource(inlined, progress ? QStringLiteral("SELECT COUNT(*) FROM (") + inlined +
                                                    QStringLiteral(") AS t")
                                              : QString());
        const qint64 total = src->rowCountHint();
        QList<int> cols;
        const QList<TExportField>& fields = src->fields();
        // cols maps output positions to source field indices. With fields szla, nev, osszeg and
        // szla excluded, cols is {1, 2}.
        for (int i = 0; i < fields.size(); ++i)
            if (!excluded.contains(fields[i].name))
                cols << i;
        // Every name, the last included, is followed by Sep, so a "|" header reads "nev|osszeg|"
        // then CR LF.
        if (header) {
            QString line;
            for (int c : cols)
                line += csvCleanValue(fields[c].name, sep) + sep;
            put(encodeCp1250(line) + "\r\n");
        }
        qint64 n = 0;
        while (src->next()) {
            ++n;
            // Row numbers count from 1 within this file only. The third row with "|" starts "3|".
            QString line = rowNumber ? QString::number(n) + sep : QString();
            for (int c : cols)
                line += csvCleanValue(src->text(c), sep) + sep;
            put(encodeCp1250(line) + "\r\n");
            // The error is checked after each row, so a full disk stops reading instead of
            // draining the rest of the query.
            if (!error_.isEmpty())
                return Failure(error_);
            // cancelWriting() drops the temporary file. The -1 lets callers tell a user's stop
            // from a failure, which comes back as Failure.
            if (progress && !progress(n, total)) {
                f_.cancelWriting();
                return qint64(-1);
            }
        }
        // When there are no rows, this is where a failed header write surfaces.
        if (!error_.isEmpty())
            return Failure(error_);
        return n;
    }
    Result<void> commit() {
        // The commit that moves the temporary file onto Path is attempted only when nothing has
        // failed before. A failed commit records its reason through fail().
        if (error_.isEmpty() && !f_.commit())
            fail();
        if (!error_.isEmpty())
            return Failure(error_);
        return {};
    }

private:
    void put(const QByteArray& b) {
        // A short write counts as a failure. Once anything has failed, further writes are skipped.
        if (error_.isEmpty() && f_.write(b) != b.size())
            fail();
    }
    // Keeps the first failure's text; the file is dropped.
    void fail() {
        if (!error_.isEmpty())
            return;
        error_ = QStringLiteral("A fájl nem írható: %1 (%2)").arg(path_, f_.errorString());
        f_.cancelWriting();
    }
    QString path_;
    QSaveFile f_;
    QString error_;
};

// Runs Work with the window's progress bar; false when the user stopped it.
Result<bool> withProgress(THaladas* haladas,
                          const std::function<Result<bool>(const TKonyvelesProgress&)>& work) {
    // finish() runs on both the normal and the exception path, so the bar is always reset. The
    // exception is rethrown to the window's handler.
    haladas->start();
    try {
        const Result<bool> done =
            work([haladas](qint64 n, qint64 total) { return haladas->step(n, total); });
        haladas->finish();
        return done;
    } catch (...) {
        haladas->finish();
        throw;
    }
}

} // namespace

Result<qint64> konyvelesFajl(const QString& sql, const QVariantList& values, const QString& path,
                             QChar sep, const QStringList& excluded, bool rowNumber, bool header,
                             const TKonyvelesProgress& progress) {
    // On a stop or a failure, the function returns before commit(). The QSaveFile destructor then
    // discards the uncommitted temporary file, and an earlier file at Path is left untouched.
    Fajl f(path);
    const Result<qint64> n = f.write(sql, values, sep, excluded, rowNumber, header, progress);
    if (!n.ok() || n.value() < 0)
        return n;
    const Result<void> committed = f.commit();
    if (!committed.ok())
        return Failure(committed.error());
    return n;
}

Result<bool> kulcsExport(const TKulcsValasztas& v, const QString& path,
                         const TKonyvelesProgress& progress) {
    // One condition and one value list serve all three files. Kiadas with a payment type filter
    // gives "(dat_kiadva BETWEEN ? AND ?) AND (fiztip = ?)" with values {from, to, fiztip}.
    QString cond;
    QVariantList values;
    switch (v.datum) {
    case TKulcsValasztas::Kiadas:
        cond = QStringLiteral("(dat_kiadva BETWEEN ? AND ?)");
        values << v.from << v.to;
        break;
    case TKulcsValasztas::Teljesites:
        cond = QStringLiteral("(dat_szallhat BETWEEN ? AND ?)");
        values << v.from << v.to;
        break;
    case TKulcsValasztas::Mindketto:
        // The issue date must fall in the first period and the fulfilment date in the second. The
        // four values are appended in placeholder order.
        cond = QStringLiteral("(dat_kiadva BETWEEN ? AND ?) AND (dat_szallhat BETWEEN ? AND ?)");
        values << v.from << v.to << v.from2 << v.to2;
        break;
    }
    // A ticked filter without a choice selects nothing.
    if (v.fiztipSzuro) {
        cond += QStringLiteral(" AND (fiztip = ?)");
        values << v.fiztip;
    }
    if (v.telephelySzuro) {
        cond += QStringLiteral(" AND (telephely = ?)");
        values << v.telephely;
    }
    if (v.adoszamSzuro) {
        cond += QStringLiteral(" AND (tadoszam = ?)");
        values << v.adoszam;
    }
    // All three files are made before any replaces an earlier one's name;
    // a stop or an error drops them all.
    const QString order = QStringLiteral(" ORDER BY szla");
    // All three Fajl objects live until the function returns. On any early return their
    // destructors discard every uncommitted temporary file.
    Fajl csv(path), f001(withExtension(path, QStringLiteral(".001"))),
        f002(withExtension(path, QStringLiteral(".002")));
    // References let the write loop and the commit loop work on the same three objects. The .001
    // file is ordered by afakulcs within szla and is the only one numbered; the .002 file is
    // ordered by sor.
    const struct {
        Fajl& file;
        QString sql;
        bool rowNumber;
    } files[] = {
        {csv, QStringLiteral("SELECT * FROM vw_kulcscsv WHERE ") + cond + order, false},
        {f001,
         QStringLiteral("SELECT * FROM vw_kulcs001 WHERE ") + cond + order +
             QStringLiteral(", afakulcs"),
         true},
        {f002,
         QStringLiteral("SELECT * FROM vw_kulcs002 WHERE ") + cond + order +
             QStringLiteral(", sor"),
         false},
    };
    for (const auto& f : files) {
        // The same progress callback serves each file in turn. Counts restart at 1 for every file,
        // so the bar fills three times.
        const Result<qint64> n = f.file.write(f.sql, values, QLatin1Char('|'), kKulcsSzuro,
                                              f.rowNumber, false, progress);
        if (!n.ok())
            return Failure(n.error());
        // A stop ends the export before any commit, so none of the three files replaces an earlier
        // one.
        if (n.value() < 0)
            return false;
    }
    for (const auto& f : files) {
        // Commits run in order: the .csv file, then .001, then .002.
        const Result<void> committed = f.file.commit();
        if (!committed.ok())
            return Failure(committed.error());
    }
    return true;
}

namespace {

// Whether the file was written whole (false: Progress stopped it).
Result<bool> writtenWhole(const Result<qint64>& rows) {
    // Only a stop (-1) gives false. Zero rows count as written whole, so an empty file is
    // committed.
    if (!rows.ok())
        return Failure(rows.error());
    return rows.value() >= 0;
}

} // namespace

Result<bool> novitaxSzamlak(const QDate& from, const QDate& to, const QString& path,
                            const TKonyvelesProgress& progress) {
    // The invoices are filtered on issue date, written with ";", with no header, no exclusions and
    // no row numbers.
    return writtenWhole(konyvelesFajl(
        QStringLiteral("SELECT * FROM vw_novitax_szla WHERE dat_kiadva BETWEEN ? AND ? "
                       "ORDER BY dat_kiadva, szamlaszam"),
        {from, to}, path, QLatin1Char(';'), {}, false, false, progress));
}

Result<bool> novitaxUgyfelek(const QString& path, const TKonyvelesProgress& progress) {
    // The customer file has no period. Every row of the view is written, ordered by ugyfel.
    return writtenWhole(
        konyvelesFajl(QStringLiteral("SELECT * FROM vw_novitax_ugyfel ORDER BY ugyfel"), {}, path,
                      QLatin1Char(';'), {}, false, false, progress));
}

Tfrm_Kulcs::Tfrm_Kulcs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Kulcs"));
    setWindowTitle(QStringLiteral("KulcsSoft könyvelés interface"));
    // Grid rows: the period is 0, the date choice 1, the three filters 2 to 4, the progress bar 5
    // and the buttons 6.
    auto* g = new QGridLayout(this);
    addPeriod(this, g, dtTol, dtIg);
    auto* datum = new QGroupBox(QStringLiteral("Dátum"), this);
    auto* dl = new QVBoxLayout(datum);
    rbKiadas = new QRadioButton(QStringLiteral("Kiadás dátuma szerint"), datum);
    rbKiadas->setObjectName(QStringLiteral("rbKiadas"));
    rbKiadas->setChecked(true);
    rbTelj = new QRadioButton(QStringLiteral("Teljesítés dátuma szerint"), datum);
    rbTelj->setObjectName(QStringLiteral("rbTelj"));
    rbMindketto = new QRadioButton(QStringLiteral("Mindkettő szerint"), datum);
    rbMindketto->setObjectName(QStringLiteral("rbMindketto"));
    dl->addWidget(rbKiadas);
    dl->addWidget(rbTelj);
    dl->addWidget(rbMindketto);
    g->addWidget(datum, 1, 0, 1, 3);
    struct Filter {
        const char* caption;
        const char* name;
        QCheckBox** box;
        QLineEdit** edit;
        std::function<void()> pick;
    };
    // Each pick opens its chooser. On a choice it stores the key, shows the name and ticks the
    // box. A cancelled chooser (k < 0 or an empty code) changes nothing.
    const Filter filters[] = {
        {"Fizetési mód szűrése", "Fiztip", &cbFiztip, &edFiztip,
         [this] {
             QString name;
             const int k = fiztipValasztNev(fiztip_, true, false, name);
             if (k < 0)
                 return;
             fiztip_ = k;
             edFiztip->setText(name);
             cbFiztip->setChecked(true);
         }},
        {"Telephely szűrése", "Telephely", &cbTelephely, &edTelephely,
         [this] {
             QString name;
             const int k = telephelyValaszt(telephely_, true, name);
             if (k < 0)
                 return;
             telephely_ = k;
             edTelephely->setText(name);
             cbTelephely->setChecked(true);
         }},
        {"Adószám szűrése", "Adoszam", &cbAdoszam, &edAdoszam,
         [this] {
             // No separate key is kept for the tax number: the edit's own text is the filter
             // value. Ticking the box without picking sends the placeholder text.
             const QString code = adoszamValasztKod(edAdoszam->text(), true);
             if (code.isEmpty())
                 return;
             edAdoszam->setText(code);
             cbAdoszam->setChecked(true);
         }},
    };
    int row = 2;
    // Pointers to the member pointers let one loop create each filter's widgets straight into the
    // members.
    for (const Filter& f : filters) {
        *f.box = new QCheckBox(QString::fromUtf8(f.caption), this);
        (*f.box)->setObjectName(QStringLiteral("cb") + QString::fromLatin1(f.name));
        *f.edit = new QLineEdit(QStringLiteral("<Nincs megadva>"), this);
        (*f.edit)->setObjectName(QStringLiteral("ed") + QString::fromLatin1(f.name));
        (*f.edit)->setReadOnly(true);
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QStringLiteral("b") + QString::fromLatin1(f.name));
        connect(b, &QPushButton::clicked, this, f.pick);
        g->addWidget(*f.box, row, 0);
        g->addWidget(*f.edit, row, 1);
        g->addWidget(b, row, 2);
        ++row;
    }
    // row is 5 here, after the three filter rows.
    haladas = addButtons(this, g, row, [this] { Legyujtes(); });
    applyFontSize(this);
}

void Tfrm_Kulcs::Legyujtes() {
    TKulcsValasztas v;
    v.from = dtTol->date();
    v.to = dtIg->date();
    // The save name is asked first, with the period as the proposed name. Cancelling it ends the
    // method before any other question.
    const QString path = saveName(this, QString(), periodName(v.from, v.to));
    if (path.isEmpty())
        return;
    v.datum = rbKiadas->isChecked() ? TKulcsValasztas::Kiadas
              : rbTelj->isChecked() ? TKulcsValasztas::Teljesites
                                    : TKulcsValasztas::Mindketto;
    if (v.datum == TKulcsValasztas::Mindketto) {
        // The fulfilment period is preset to today at both ends. Cancelling its dialog abandons
        // the export.
        v.from2 = v.to2 = QDate::currentDate();
        if (!inpPeriod(v.from2, v.to2, QStringLiteral("Teljesítés dátum időszak")))
            return;
    }
    v.fiztipSzuro = cbFiztip->isChecked();
    v.fiztip = fiztip_;
    v.telephelySzuro = cbTelephely->isChecked();
    v.telephely = telephely_;
    v.adoszamSzuro = cbAdoszam->isChecked();
    v.adoszam = edAdoszam->text();
    // There are four outcomes: an exception or a failure shows an error, false reports the stop,
    // and true confirms with the path.
    Result<bool> done = false;
    try {
        done = withProgress(haladas,
                            [&](const TKonyvelesProgress& p) { return kulcsExport(v, path, p); });
    } catch (const std::exception& e) {
        msgError(QString::fromUtf8(e.what()), this);
        return;
    }
    if (!done.ok()) {
        msgError(done.error(), this);
        return;
    }
    if (!done.value()) {
        msgInfo(haladasLealltSzoveg(), this);
        return;
    }
    msgInfo(QStringLiteral("Export kész: ") + path, this);
}

Tfrm_Novitax::Tfrm_Novitax(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Novitax"));
    setWindowTitle(QStringLiteral("Novitax könyvelés interface"));
    auto* g = new QGridLayout(this);
    addPeriod(this, g, dtTol, dtIg);
    cbSzamlak = new QCheckBox(QStringLiteral("Számlák adatai"), this);
    cbSzamlak->setObjectName(QStringLiteral("cbSzamlak"));
    cbSzamlak->setChecked(true);
    cbUgyfelek = new QCheckBox(QStringLiteral("Ügyfelek adatai"), this);
    cbUgyfelek->setObjectName(QStringLiteral("cbUgyfelek"));
    cbUgyfelek->setChecked(true);
    // Both boxes sit in column 1 of rows 1 and 2, so the buttons start at row 3.
    g->addWidget(cbSzamlak, 1, 1);
    g->addWidget(cbUgyfelek, 2, 1);
    haladas = addButtons(this, g, 3, [this] { Legyujtes(); });
    applyFontSize(this);
}

void Tfrm_Novitax::Legyujtes() {
    // Both names are asked first, so a stop ends the whole collection.
    QString invoices, customers;
    // A cancelled save dialog leaves that name empty, and only that file is skipped. With both
    // empty nothing is written, yet "File export kész." is still shown.
    if (cbSzamlak->isChecked())
        invoices = saveName(this, QStringLiteral("Számlaadatok exportja"),
                            periodName(dtTol->date(), dtIg->date()));
    if (cbUgyfelek->isChecked())
        customers = saveName(this, QStringLiteral("Ügyfél adatok exportja"),
                             QStringLiteral("ugyfelek.csv"));
    Result<bool> done = false;
    try {
        done = withProgress(haladas, [&](const TKonyvelesProgress& p) -> Result<bool> {
            if (!invoices.isEmpty()) {
                const Result<bool> written =
                    novitaxSzamlak(dtTol->date(), dtIg->date(), invoices, p);
                // A stop or a failure on the invoices skips the customer file. The invoice file,
                // once committed, stays.
                if (!written.ok() || !written.value())
                    return written;
            }
            if (customers.isEmpty())
                return true;
            return novitaxUgyfelek(customers, p);
        });
    } catch (const std::exception& e) {
        msgError(QString::fromUtf8(e.what()), this);
        return;
    }
    if (!done.ok()) {
        msgError(done.error(), this);
        return;
    }
    if (!done.value()) {
        msgInfo(haladasLealltSzoveg(), this);
        return;
    }
    msgInfo(QStringLiteral("File export kész."), this);
}

void kulcsAblak(QWidget* parent) {
    // The window is shown modally and destroyed when exec() returns.
    Tfrm_Kulcs frm(parent);
    frm.exec();
}

void novitaxAblak(QWidget* parent) {
    Tfrm_Novitax frm(parent);
    frm.exec();
}
