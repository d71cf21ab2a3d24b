// Accounting exports: the delimited writer over the accounting views, the Kulcs-Soft and the
// Novitax files, and the windows that choose their period and filters.
#include "interfaces/Konyveles.h"

#include "interfaces/FajlValaszt.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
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

const QStringList kKulcsSzuro = {QStringLiteral("szla"),       QStringLiteral("fiztip"),
                                 QStringLiteral("dat_kiadva"), QStringLiteral("dat_szallhat"),
                                 QStringLiteral("telephely"),  QStringLiteral("tadoszam")};

// The file's name with another extension.
QString withExtension(const QString& path, const QString& ext) {
    const QFileInfo fi(path);
    return fi.dir().filePath(fi.completeBaseName() + ext);
}

QString saveName(QWidget* parent, const QString& title, const QString& proposed) {
    return FajlMentesNev(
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
    const QDate today = QDate::currentDate();
    from = dateEdit(d, "dtTol", MonthFirstDay(today));
    to = dateEdit(d, "dtIg", MonthLastDay(today));
    g->addWidget(new QLabel(QStringLiteral("Időszak"), d), 0, 0);
    g->addWidget(from, 0, 1);
    g->addWidget(to, 0, 2);
}

// "Legyűjtés" running Run (the action recorded under the window's name)
// and "Bezár", on the grid's row Row.
void addButtons(QDialog* d, QGridLayout* g, int row, const std::function<void()>& run) {
    auto* buttons = new QDialogButtonBox(d);
    auto* b = buttons->addButton(QStringLiteral("Legyűjtés"), QDialogButtonBox::ActionRole);
    b->setObjectName(QStringLiteral("bLegyujtes"));
    buttons->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
    QObject::connect(b, &QPushButton::clicked, d, [d, run] {
        LastAction = d->objectName() + QStringLiteral(".Legyujtes");
        run();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    g->addWidget(buttons, row, 0, 1, 3);
}

} // namespace

QSqlQuery KonyvelesLekerdezes(const QString& sql, const QVariantList& values) {
    QSqlQuery q(MainDb());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ExecBound(q, sql, values, sql);
    return q;
}

qint64 KonyvelesFajl(const QString& sql, const QVariantList& values, const QString& path, QChar sep,
                     const QStringList& excluded, bool rowNumber, bool header) {
    // Streamed row by row from a connection of its own: memory stays flat
    // however many rows the period holds.
    const std::unique_ptr<TExportSource> src = SqlExportSource(SqlInline({sql, values}));
    QList<int> cols;
    const QList<TExportField>& fields = src->fields();
    for (int i = 0; i < fields.size(); ++i)
        if (!excluded.contains(fields[i].name))
            cols << i;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, f.errorString()).toStdString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (header) {
        QString line;
        for (int c : cols)
            line += CsvCleanValue(fields[c].name, sep) + sep;
        f.write(ToCp1250(line) + "\r\n");
    }
    qint64 n = 0;
    while (src->next()) {
        ++n;
        QString line = rowNumber ? QString::number(n) + sep : QString();
        for (int c : cols)
            line += CsvCleanValue(src->text(c), sep) + sep;
        const QByteArray b = ToCp1250(line) + "\r\n";
        if (f.write(b) != b.size())
            throw std::runtime_error(QStringLiteral("A fájl nem írható: %1 (%2)")
                                         .arg(path, f.errorString())
                                         .toStdString());
    }
    if (!f.commit())
        throw std::runtime_error(
            QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, f.errorString()).toStdString());
    return n;
}

void KulcsExport(const TKulcsValasztas& v, const QString& path) {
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
    // All three files are made before any replaces an earlier one's name.
    const QString order = QStringLiteral(" ORDER BY szla");
    KonyvelesFajl(QStringLiteral("SELECT * FROM vw_kulcscsv WHERE ") + cond + order, values, path,
                  QLatin1Char('|'), kKulcsSzuro, false);
    KonyvelesFajl(QStringLiteral("SELECT * FROM vw_kulcs001 WHERE ") + cond + order +
                      QStringLiteral(", afakulcs"),
                  values, withExtension(path, QStringLiteral(".001")), QLatin1Char('|'),
                  kKulcsSzuro, true);
    KonyvelesFajl(
        QStringLiteral("SELECT * FROM vw_kulcs002 WHERE ") + cond + order + QStringLiteral(", sor"),
        values, withExtension(path, QStringLiteral(".002")), QLatin1Char('|'), kKulcsSzuro, false);
}

void NovitaxSzamlak(const QDate& from, const QDate& to, const QString& path) {
    KonyvelesFajl(QStringLiteral("SELECT * FROM vw_novitax_szla WHERE dat_kiadva BETWEEN ? AND ? "
                                 "ORDER BY dat_kiadva, szamlaszam"),
                  {from, to}, path, QLatin1Char(';'), {}, false);
}

void NovitaxUgyfelek(const QString& path) {
    KonyvelesFajl(QStringLiteral("SELECT * FROM vw_novitax_ugyfel ORDER BY ugyfel"), {}, path,
                  QLatin1Char(';'), {}, false);
}

Tfrm_Kulcs::Tfrm_Kulcs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Kulcs"));
    setWindowTitle(QStringLiteral("KulcsSoft könyvelés interface"));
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
    const Filter filters[] = {
        {"Fizetési mód szűrése", "Fiztip", &cbFiztip, &edFiztip,
         [this] {
             QString name;
             const int k = FiztipValasztNev(fiztip_, true, false, name);
             if (k < 0)
                 return;
             fiztip_ = k;
             edFiztip->setText(name);
             cbFiztip->setChecked(true);
         }},
        {"Telephely szűrése", "Telephely", &cbTelephely, &edTelephely,
         [this] {
             QString name;
             const int k = TelephelyValaszt(telephely_, true, name);
             if (k < 0)
                 return;
             telephely_ = k;
             edTelephely->setText(name);
             cbTelephely->setChecked(true);
         }},
        {"Adószám szűrése", "Adoszam", &cbAdoszam, &edAdoszam,
         [this] {
             const QString code = AdoszamValasztKod(edAdoszam->text(), true);
             if (code.isEmpty())
                 return;
             edAdoszam->setText(code);
             cbAdoszam->setChecked(true);
         }},
    };
    int row = 2;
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
    addButtons(this, g, row, [this] { Legyujtes(); });
    ApplyFontSize(this);
}

void Tfrm_Kulcs::Legyujtes() {
    TKulcsValasztas v;
    v.from = dtTol->date();
    v.to = dtIg->date();
    const QString path = saveName(this, QString(), periodName(v.from, v.to));
    if (path.isEmpty())
        return;
    v.datum = rbKiadas->isChecked() ? TKulcsValasztas::Kiadas
              : rbTelj->isChecked() ? TKulcsValasztas::Teljesites
                                    : TKulcsValasztas::Mindketto;
    if (v.datum == TKulcsValasztas::Mindketto) {
        v.from2 = v.to2 = QDate::currentDate();
        if (!InpPeriod(v.from2, v.to2, QStringLiteral("Teljesítés dátum időszak")))
            return;
    }
    v.fiztipSzuro = cbFiztip->isChecked();
    v.fiztip = fiztip_;
    v.telephelySzuro = cbTelephely->isChecked();
    v.telephely = telephely_;
    v.adoszamSzuro = cbAdoszam->isChecked();
    v.adoszam = edAdoszam->text();
    try {
        KulcsExport(v, path);
    } catch (const std::exception& e) {
        MsgError(QString::fromUtf8(e.what()), this);
        return;
    }
    MsgInfo(QStringLiteral("Export kész: ") + path, this);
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
    g->addWidget(cbSzamlak, 1, 1);
    g->addWidget(cbUgyfelek, 2, 1);
    addButtons(this, g, 3, [this] { Legyujtes(); });
    ApplyFontSize(this);
}

void Tfrm_Novitax::Legyujtes() {
    try {
        if (cbSzamlak->isChecked()) {
            const QString path = saveName(this, QStringLiteral("Számlaadatok exportja"),
                                          periodName(dtTol->date(), dtIg->date()));
            if (!path.isEmpty())
                NovitaxSzamlak(dtTol->date(), dtIg->date(), path);
        }
        if (cbUgyfelek->isChecked()) {
            const QString path = saveName(this, QStringLiteral("Ügyfél adatok exportja"),
                                          QStringLiteral("ugyfelek.csv"));
            if (!path.isEmpty())
                NovitaxUgyfelek(path);
        }
    } catch (const std::exception& e) {
        MsgError(QString::fromUtf8(e.what()), this);
        return;
    }
    MsgInfo(QStringLiteral("File export kész."), this);
}

void KulcsAblak(QWidget* parent) {
    Tfrm_Kulcs frm(parent);
    frm.exec();
}

void NovitaxAblak(QWidget* parent) {
    Tfrm_Novitax frm(parent);
    frm.exec();
}
