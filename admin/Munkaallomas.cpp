// The workstation accounts window "Munkaállomás fiókok" and the server routines behind it.
#include "admin/Munkaallomas.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/text/Seged.h"

#include <QCryptographicHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Anchored check of the whole name: 1 to 32 characters, only ASCII letters, digits and underscore.
// keszit applies it before any server call.
const QRegularExpression kNevMinta(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));

// A refusal of the routines in the server's own words, without its number.
QString refusal(const SqlError& e) {
    QString text = e.message();
    // For these two error numbers a trailing " (digits)" is removed, e.g. "text (42)" becomes
    // "text". Other errors keep their full message.
    if (e.number() == 1644 || e.number() == 1142)
        text.remove(QRegularExpression(QStringLiteral(" \\(\\d+\\)$")));
    return text;
}

} // namespace

QList<MunkaallomasFiok> munkaallomasFiokok() {
    QList<MunkaallomasFiok> out;
    // One account per row. sajat is true only for the exact text "I".
    for (const QSqlRecord& r : sqlRows(QStringLiteral("CALL sp_munkaallomas_lista();")))
        out.append({r.value(QStringLiteral("fiok")).toString(),
                    r.value(QStringLiteral("gep")).toString(),
                    r.value(QStringLiteral("sajat")).toString() == QLatin1String("I")});
    return out;
}

void munkaallomasKeszit(const QString& fiok, const QString& gep, const QString& password) {
    sqlExec(QStringLiteral("CALL sp_munkaallomas_keszit(?, ?, ?);"),
            {fiok, gep, fiokJelszoEllenorzo(password)});
}

void munkaallomasTorol(const QString& fiok, const QString& gep) {
    sqlExec(QStringLiteral("CALL sp_munkaallomas_torol(?, ?);"), {fiok, gep});
}

QString fiokJelszoEllenorzo(const QString& password) {
    // The second round hashes the 20 raw bytes of the first digest, not its hex text.
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    // toHex gives 40 lower-case digits. Upper-cased and prefixed with "*", the verifier is 41
    // characters.
    return QLatin1Char('*') +
           QString::fromLatin1(QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex())
               .toUpper();
}

QString fiokJelszoUj() {
    static const QString kJelek =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString out;
    for (int i = 0; i < 32; ++i)
        out += kJelek.at(int(QRandomGenerator::system()->bounded(quint32(kJelek.size()))));
    return out;
}

QString munkaallomasAjanlottNev() {
    // Only the part before the first dot is kept, e.g. "pc-12.example" gives "pc-12", which the
    // replace then turns into "pc_12".
    QString gep = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    gep.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    // The prefix takes 7 characters, so at most 25 characters of the machine name remain. The
    // prefix also keeps the result non-empty, so it passes the name check in keszit.
    return (QStringLiteral("pennar_") + gep).left(32);
}

QString sajatFiokGep() {
    QSqlQuery q(mainDb());
    // A failed query, or one that returns no row, falls back to "localhost".
    if (!q.exec(QStringLiteral("SELECT CURRENT_USER()")) || !q.next())
        return QStringLiteral("localhost");
    // CURRENT_USER returns user@host, and the text after the last '@' is the host, e.g. "app@%"
    // gives "%".
    return q.value(0).toString().section(QLatin1Char('@'), -1);
}

Tfrm_Munkaallomas::Tfrm_Munkaallomas(Created created, QWidget* parent)
    : QDialog(parent), created_(std::move(created)) {
    setObjectName(QStringLiteral("frm_Munkaallomas"));
    setWindowTitle(QStringLiteral("Munkaállomás fiókok"));
    grid_ = new QTableWidget(0, 3, this);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Adatbázis-fiók"), QStringLiteral("Gép"),
                                      QStringLiteral("Ez a munkaállomás")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    commandListLayout(
        this, grid_,
        {
            {"aUj", "Új fiók ennek a munkaállomásnak", QKeySequence(Qt::Key_Insert),
             [this] { uj(); }},
            {"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torol(); }},
            {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape), [this] { reject(); }},
        });
    resize(560, 360);
    reload();
}

bool Tfrm_Munkaallomas::reload() {
    const int cur = current();
    // The name of the current account is kept so the same account stays selected after the list is
    // read again.
    const QString keep = cur >= 0 ? fiokok_.at(cur).fiok : QString();
    fiokok_.clear();
    bool ok = true;
    try {
        fiokok_ = munkaallomasFiokok();
    } catch (const SqlError& e) {
        msgError(refusal(e), this);
        ok = false;
    }
    grid_->setRowCount(int(fiokok_.size()));
    for (int i = 0; i < fiokok_.size(); ++i) {
        const MunkaallomasFiok& f = fiokok_.at(i);
        const QStringList cells{f.fiok, f.gep, f.sajat ? QStringLiteral("igen") : QString()};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    // When the kept account is gone, or nothing was selected, the first row is chosen. With an
    // empty list setCurrent does nothing.
    if (keep.isEmpty() || !locate(keep))
        setCurrent(0);
    return ok;
}

int Tfrm_Munkaallomas::current() const {
    const int r = grid_->currentRow();
    // A grid row outside the list gives -1.
    return r >= 0 && r < fiokok_.size() ? r : -1;
}

void Tfrm_Munkaallomas::setCurrent(int row) {
    if (row >= 0 && row < fiokok_.size())
        grid_->setCurrentCell(row, 0);
}

bool Tfrm_Munkaallomas::locate(const QString& fiok) {
    for (int i = 0; i < fiokok_.size(); ++i)
        if (fiokok_.at(i).fiok == fiok) {
            setCurrent(i);
            return true;
        }
    return false;
}

void Tfrm_Munkaallomas::uj() {
    QString nev = munkaallomasAjanlottNev();
    if (!inpString(QStringLiteral("Új munkaállomás fiók"),
                   QStringLiteral("A munkaállomás adatbázis-fiókjának neve:"), nev, true, 32, 1))
        return;
    // Blanks typed around the name are removed before the check.
    keszit(nev.trimmed());
}

bool Tfrm_Munkaallomas::keszit(const QString& fiok) {
    // The name is checked here as well, since keszit can be called without uj.
    if (!kNevMinta.match(fiok).hasMatch()) {
        msgError(QStringLiteral("Érvénytelen fióknév: csak az angol ábécé betűi, számjegyek és "
                                "„_” állhatnak benne (legfeljebb 32)."),
                 this);
        return false;
    }
    // The new account gets the host part of the main connection's own account.
    const QString gep = sajatFiokGep();
    const QString password = fiokJelszoUj();
    try {
        munkaallomasKeszit(fiok, gep, password);
    } catch (const SqlError& e) {
        msgError(refusal(e), this);
        return false;
    }
    // With no callback the account is kept. With a callback, a false answer removes it again.
    if (created_ && !created_(fiok, password)) {
        // The password is nowhere else: an account no one can use goes.
        try {
            munkaallomasTorol(fiok, gep);
        } catch (const SqlError&) {
        }
        // The list is read again after the removal attempt, whether or not the removal succeeded.
        reload();
        return false;
    }
    reload();
    // The new account becomes the current row.
    locate(fiok);
    msgInfo(QStringLiteral("A(z) „%1” munkaállomás fiók elkészült, és ennek a munkaállomásnak a "
                           "kapcsolatában van; a jelszavát csak ez a munkaállomás őrzi. A "
                           "program a következő indításkor már ezzel a fiókkal kapcsolódik.")
                .arg(fiok),
            this);
    return true;
}

bool Tfrm_Munkaallomas::torol() {
    const int cur = current();
    if (cur < 0)
        return false;
    // The account is copied, since reload replaces fiokok_ after the removal.
    const MunkaallomasFiok f = fiokok_.at(cur);
    if (!msgYesNo(QStringLiteral("Valóban törölni akarja a(z) „%1@%2” munkaállomás fiókot? Az a "
                                 "munkaállomás ezután nem kapcsolódhat vele.")
                      .arg(f.fiok, f.gep),
                  QStringLiteral("Megerősítés"), this))
        return false;
    try {
        munkaallomasTorol(f.fiok, f.gep);
    } catch (const SqlError& e) {
        msgError(refusal(e), this);
        return false;
    }
    reload();
    return true;
}
