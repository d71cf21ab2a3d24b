// The issuer data window: the owner's row, its checks and the online service credentials.
#include "admin/TulajdonosForm.h"

#include "admin/TulajdonosEll.h"
#include "foundation/app/AppErr.h"
#include "foundation/dialogs/EditMask.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same text starts both the logged line and the message shown to the user.
const QString kSaveFailed = QStringLiteral("Hiba az adatok mentése során");

// This caption also names the field in mentes's parse errors, because vallig_ has no captions_
// entry.
QString valligCaption() {
    return Beall.Vallig2cegjegyzek ? QStringLiteral("Cégjegyzékszám")
                                   : QStringLiteral("Váll. igazolvány szám");
}

// The stored mask of a field, if it carries one.
QString maskOf(const QString& column) {
    // The same mask is applied when the field is made, filled (editMaskSetText) and read back
    // (editMaskText), so all three stay consistent for a column.
    if (column == QLatin1String("adoszam"))
        return Beall.Adoszammaszk;
    if (column == QLatin1String("bankszamlaszam"))
        return Beall.Bankmaszk;
    return QString();
}

} // namespace

Tfrm_Reg::Tfrm_Reg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Reg"));
    setWindowTitle(QStringLiteral("Tulajdonos adatai"));
    tabs_ = new QTabWidget(this);

    // Two columns, so the page fits a small screen: address and contact
    // data, then the identifiers.
    auto* owner = new QWidget;
    auto* columns = new QHBoxLayout(owner);
    auto* f = new QFormLayout;
    columns->addLayout(f);
    edit(f, "tulajdonos", QStringLiteral("Név"));
    edit(f, "telefon", QStringLiteral("Telefon"));
    edit(f, "mobil", QStringLiteral("Mobil"));
    edit(f, "emil", QStringLiteral("E-mail"));
    edit(f, "irsz", QStringLiteral("Irányítószám"));
    edit(f, "varos", QStringLiteral("Település"));
    edit(f, "kerulet", QStringLiteral("Kerület"));
    edit(f, "cim", QStringLiteral("Közterület"));
    edit(f, "kozterulet", QStringLiteral("Közterület jellege"));
    edit(f, "hazszam", QStringLiteral("Házszám"));
    edit(f, "epulet", QStringLiteral("Épület"));
    edit(f, "lepcsohaz", QStringLiteral("Lépcsőház"));
    edit(f, "szint", QStringLiteral("Szint"));
    edit(f, "ajto", QStringLiteral("Ajtó"));
    edit(f, "hrsz", QStringLiteral("Hrsz"));
    f = new QFormLayout;
    columns->addLayout(f);
    edit(f, "telephely1", QStringLiteral("Telephely első sor"));
    edit(f, "telephely2", QStringLiteral("Telephely második sor"));
    edit(f, "ugyvez", QStringLiteral("Ügyvezető"));
    edit(f, "adoszam", QStringLiteral("Adószám"));
    edit(f, "kozadoszam", QStringLiteral("Közösségi adószám"));
    // vallig is built by hand so its label can be read back in mentes. It gets no mask, no
    // 40-character width and no captions_ entry, but it is still in fields_, so it is loaded and
    // parsed like the other fields.
    valligCaption_ = new QLabel(valligCaption());
    valligCaption_->setObjectName(QStringLiteral("lbVallig"));
    vallig_ = new QLineEdit;
    vallig_->setObjectName(QStringLiteral("vallig"));
    fields_ << vallig_;
    f->addRow(valligCaption_, vallig_);
    edit(f, "vallignev", QStringLiteral("Vállalkozó neve"));
    // The checkbox is outside fields_. betolt and mentes read and write it separately by the name
    // "jovedeki".
    auto* excise = new QCheckBox(QStringLiteral("Jövedéki engedélyes"));
    excise->setObjectName(QStringLiteral("jovedeki"));
    f->addRow(excise);
    edit(f, "engedelyszam", QStringLiteral("Engedélyszám"));
    edit(f, "bankszamlaszam", QStringLiteral("Bankszámlaszám"));
    edit(f, "ekaer", QStringLiteral("EKAER"));
    tabs_->addTab(owner, QStringLiteral("Tulajdonos adatai"));

    // The NAV Online fields are outside fields_, so onerow::parse never checks them. mentes passes
    // them straight to tulajdonos::ment.
    auto* nav = new QWidget;
    auto* n = new QFormLayout(nav);
    auto* login = new QLineEdit;
    login->setObjectName(QStringLiteral("pirel_login"));
    login->setMaxLength(100);
    n->addRow(QStringLiteral("Login"), login);
    secret(n, QStringLiteral("pirel_pwd"), QStringLiteral("Jelszó"),
           QStringLiteral("btJelszoMutat"));
    secret(n, QStringLiteral("pirel_xmlsign"), QStringLiteral("XML aláíró kulcs"),
           QStringLiteral("btXmlsignMutat"));
    secret(n, QStringLiteral("pirel_exchange"), QStringLiteral("Cserekulcs"),
           QStringLiteral("btExchangeMutat"));
    tabs_->addTab(nav, QStringLiteral("NAV Online"));

    saveCancelLayout(this, tabs_, [this] { return mentes(); });
}

// The object name is the column name. betolt and mentes look up the column with t.column and
// dereference it, so every name must be a column of tulajdonosTabla.
QLineEdit* Tfrm_Reg::edit(QFormLayout* f, const char* column, const QString& caption) {
    auto* e = new QLineEdit;
    const QString name = QString::fromLatin1(column);
    e->setObjectName(name);
    applyEditMask(e, maskOf(name));
    // Names, addresses and the bank account are read whole: room for 40
    // characters (a longer stored value widens its field when read).
    static const QStringList kLong = {
        QStringLiteral("tulajdonos"),   QStringLiteral("emil"),
        QStringLiteral("cim"),          QStringLiteral("telephely1"),
        QStringLiteral("telephely2"),   QStringLiteral("ugyvez"),
        QStringLiteral("vallignev"),    QStringLiteral("bankszamlaszam"),
        QStringLiteral("engedelyszam"), QStringLiteral("kozadoszam"),
        QStringLiteral("adoszam")};
    if (kLong.contains(name))
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40);
    fields_ << e;
    // mentes uses captions_ to name the field in onerow::parse's error.
    captions_.insert(e, caption);
    f->addRow(caption, e);
    return e;
}

QLineEdit* Tfrm_Reg::secret(QFormLayout* f, const QString& name, const QString& caption,
                            const QString& toggleName) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(255);
    auto* toggle = new QToolButton;
    toggle->setObjectName(toggleName);
    toggle->setText(QStringLiteral("*"));
    toggle->setToolTip(QStringLiteral("Megjelenítés / elrejtés"));
    toggle->setCheckable(true);
    // The lambda keeps the field's pointer. It switches between plain and hidden echo and gives
    // focus back to the field, so typing can go on.
    connect(toggle, &QToolButton::toggled, this, [e](bool shown) {
        e->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        e->setFocus();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(e, 1);
    row->addWidget(toggle);
    f->addRow(caption, row);
    return e;
}

void Tfrm_Reg::betolt() {
    // adatok_ keeps the read row and credentials, so mentes can hand the previous state to
    // tulajdonos::ment.
    adatok_ = tulajdonos::olvas();
    const onerow::Table& t = tulajdonos::tulajdonosTabla();
    for (QLineEdit* e : fields_) {
        const onerow::Column* o = t.column(e->objectName());
        // A column missing from the stored row gives an invalid QVariant, which asText formats by
        // the column's type.
        const QString value = onerow::asText(*o, adatok_.sor.values.value(e->objectName()));
        editMaskSetText(e, maskOf(e->objectName()), value);
        // The stored value is shown whole.
        const int needed = e->fontMetrics().horizontalAdvance(e->text()) +
                           2 * e->fontMetrics().averageCharWidth() + e->textMargins().left() +
                           e->textMargins().right() + 8;
        if (e->minimumWidth() < needed)
            e->setMinimumWidth(needed);
    }
    findChild<QCheckBox*>(QStringLiteral("jovedeki"))
        ->setChecked(adatok_.sor.values.value(QStringLiteral("jovedeki")).toBool());
    findChild<QLineEdit*>(QStringLiteral("pirel_login"))->setText(adatok_.pirel.login);
    // The stored password is only a digest: the field stays empty and a
    // typed password replaces it.
    auto* pwd = findChild<QLineEdit*>(QStringLiteral("pirel_pwd"));
    pwd->clear();
    pwd->setPlaceholderText(adatok_.pirel.jelszoKivonat.isEmpty()
                                ? QStringLiteral("nincs megadva")
                                : QStringLiteral("megadva; új jelszó beírásával cserélhető"));
    findChild<QLineEdit*>(QStringLiteral("pirel_xmlsign"))->setText(adatok_.pirel.xmlsign);
    findChild<QLineEdit*>(QStringLiteral("pirel_exchange"))->setText(adatok_.pirel.exchange);
}

// The page holding w is brought forward first, so focus and the message point at a visible field.
// If no page contains w, the current page stays.
void Tfrm_Reg::refuse(QWidget* w, const QString& message) {
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(w))
            tabs_->setCurrentIndex(i);
    w->setFocus();
    msgError(message, this);
}

bool Tfrm_Reg::mentes() {
    const onerow::Table& t = tulajdonos::tulajdonosTabla();
    onerow::Record uj;
    // The fields are parsed in creation order, and the first parse error stops the save with
    // nothing written.
    for (QLineEdit* e : fields_) {
        const onerow::Column* o = t.column(e->objectName());
        const QString caption = e == vallig_ ? valligCaption_->text() : captions_.value(e);
        QVariant value;
        // The mask's literal characters are stripped and the text trimmed before parsing, so a
        // blank masked field parses as empty.
        const QString text = editMaskText(e, maskOf(e->objectName())).trimmed();
        const QString error = onerow::parse(*o, caption, text, value);
        if (!error.isEmpty()) {
            refuse(e, error);
            return false;
        }
        uj.insert(e->objectName(), value);
    }
    uj.insert(QStringLiteral("jovedeki"),
              findChild<QCheckBox*>(QStringLiteral("jovedeki"))->isChecked());

    const auto* name = findChild<QLineEdit*>(QStringLiteral("tulajdonos"));
    // The name is tested after parsing, on the parsed value, so a name of only blanks is refused
    // too.
    if (uj.value(QStringLiteral("tulajdonos")).toString().isEmpty()) {
        refuse(const_cast<QLineEdit*>(name), QStringLiteral("A tulajdonos nevét meg kell adni."));
        return false;
    }
    const QString adoszam = uj.value(QStringLiteral("adoszam")).toString();
    // All three checks run before any is reported. The first non-empty error in the order tax
    // number, community tax number, bank account is shown.
    const std::pair<const char*, QString> checks[] = {
        {"adoszam", adoszamHiba(adoszam)},
        {"kozadoszam", kozadoszamHiba(uj.value(QStringLiteral("kozadoszam")).toString(), adoszam)},
        {"bankszamlaszam", bankszamlaHiba(uj.value(QStringLiteral("bankszamlaszam")).toString())}};
    for (const auto& [column, error] : checks) {
        if (!error.isEmpty()) {
            // findChild by the column name finds the QLineEdit that edit() created for that
            // column.
            refuse(findChild<QLineEdit*>(QString::fromLatin1(column)), error);
            return false;
        }
    }

    auto* pwd = findChild<QLineEdit*>(QStringLiteral("pirel_pwd"));
    // The password goes to ment untrimmed, unlike the other three values, so blanks in it are
    // kept. It is empty when nothing was typed.
    try {
        tulajdonos::ment(
            adatok_, uj, findChild<QLineEdit*>(QStringLiteral("pirel_login"))->text().trimmed(),
            pwd->text(), findChild<QLineEdit*>(QStringLiteral("pirel_xmlsign"))->text().trimmed(),
            findChild<QLineEdit*>(QStringLiteral("pirel_exchange"))->text().trimmed());
    } catch (const std::exception& e) {
        // The statements carry their values bound, so the text names no secret.
        const QString detail = QString::fromUtf8(e.what());
        appErrLogWrite(kSaveFailed + QStringLiteral(": ") + detail);
        msgError(kSaveFailed + QStringLiteral("\n") + detail, this);
        return false;
    }
    // After a successful save the typed password is removed from the field; the placeholder set in
    // betolt stays as it was.
    pwd->clear();
    return true;
}

void tulajdonosSzerkeszt(QWidget* parent) {
    // If reading fails, a message is shown and the window never opens, so mentes cannot run on an
    // unread adatok_.
    Tfrm_Reg dlg(parent);
    try {
        dlg.betolt();
    } catch (const std::exception& e) {
        msgError(QStringLiteral("Hiba a tulajdonos adatainak olvasása során: ") +
                     QString::fromUtf8(e.what()),
                 parent);
        return;
    }
    execPlaced(&dlg, false);
}
