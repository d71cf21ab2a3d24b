// Version notice, news notice, splash and about box.
#include "main_window/Verzio.h"

#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/BeallitTar.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kProgramId = 26;

// The n-th "|"-separated field of a host's answer, trimmed; answers are read with field 1 first,
// so "7|Title|Text" gives "7", "Title" and "Text".
QString field(const QString& s, int n) {
    return extractField(QStringLiteral("|"), s, n).trimmed();
}

// Downloads an endpoint into a file of the data folder on a worker thread
// and hands its text (empty on any failure) to Then in the window's thread:
// a slow or silent host never stops the window.
void fetchAnswer(const QString& path, const QString& fileName,
                 std::function<void(const QString&)> then) {
    // With no host set, makerUrl is empty and Then is never called, so neither notice appears.
    const QString url = makerUrl(makerHost(), path);
    if (url.isEmpty())
        return;
    const QString file = QDir(DataDir).filePath(fileName);
    // The worker gets its own copies of the address, the file and Then, because fetchAnswer
    // returns before the download runs.
    QThreadPool::globalInstance()->start([url, file, then] {
        // The previous answer is removed first, so the file read after a successful download comes
        // from this run.
        QFile::remove(file);
        QString answer;
        if (downloadFile(url, file)) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                answer = QString::fromUtf8(f.readAll()).trimmed();
        }
        // Then runs queued on the application's thread, where the notice windows may be made; it
        // also gets an empty text, which both handlers take as nothing to show.
        QMetaObject::invokeMethod(
            qApp,
            [then, answer] {
                // An exception from Then is dropped here, so it never reaches the event loop.
                try {
                    then(answer);
                } catch (const std::exception&) {
                    // A notice is never worth an error box.
                }
            },
            Qt::QueuedConnection);
    });
}

// A filled rectangle (green when seasonal, blue otherwise) with the name and version centred in
// 28-point bold white; the splash and the about box both draw it.
QPixmap logoPixmap(bool seasonal, QSize size) {
    QPixmap pm(size);
    pm.fill(seasonal ? QColor(20, 90, 40) : QColor(0, 84, 147));
    QPainter p(&pm);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter,
               QStringLiteral("Pennar\nV") + QString::fromLatin1(kProgramVersion));
    return pm;
}

} // namespace

QString makerUrl(const QString& host, const QString& path) {
    const QString h = host.trimmed();
    if (h.isEmpty())
        return QString();
    QString base = h.startsWith(QLatin1String("http://")) || h.startsWith(QLatin1String("https://"))
                       ? h
                       : QStringLiteral("https://") + h;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + path;
}

int buildNumber(const QString& version) {
    return textToInt(extractField(QStringLiteral("."), version, 4));
}

// Only build numbers count: an offered build of 900 beats an accepted 850 and the program's 880,
// but not a program at build 900.
bool verzioUjabb(const QString& offered, const QString& accepted, const QString& program) {
    const int c = buildNumber(offered);
    return c > buildNumber(accepted) && c > buildNumber(program);
}

// Empty or "0" as the first field leaves id 0, which hirValasz takes as no news.
THirValasz hirValaszParse(const QString& answer) {
    THirValasz h;
    const QString id = field(answer, 1);
    if (id.isEmpty() || id == QLatin1String("0"))
        return h;
    h.id = textToInt(id);
    h.title = field(answer, 2);
    h.body = field(answer, 3);
    return h;
}

// The program id goes in the prg parameter, and the answer is kept in Verkov.txt of the data
// folder.
void verzioKovet() {
    fetchAnswer(QStringLiteral("verziokovetes.php?prg=") + QString::number(kProgramId),
                QStringLiteral("Verkov.txt"), verzioValasz);
}

// The first field of the answer is the offered version and the second the text of the notice. The
// program's version is passed as sqlStr's default for the accepted one.
void verzioValasz(const QString& answer) {
    if (answer.isEmpty())
        return;
    const QString offered = field(answer, 1);
    const QString program = QString::fromLatin1(kProgramVersion);
    QString accepted;
    try {
        accepted = sqlStr(QStringLiteral("SELECT verzioelfogadva FROM beallit;"), program);
    } catch (const std::exception&) {
        // Without a readable settings table there is no notice at all.
        return;
    }
    if (!verzioUjabb(offered, accepted, program))
        return;
    // The notice is modal, and ok() runs only after OK, so closing it from the title bar stores
    // nothing.
    Tfrm_Verziokovetes dlg(offered, field(answer, 2));
    if (dlg.exec() == QDialog::Accepted)
        dlg.ok();
}

// The last accepted news id goes in the hir parameter; when it cannot be read, nothing is fetched.
void hirfolyamMutat() {
    int accepted = 0;
    try {
        accepted = sqlInt(QStringLiteral("SELECT hirelfogadva FROM beallit;"), 0);
    } catch (const std::exception&) {
        return;
    }
    fetchAnswer(QStringLiteral("hirfolyam.php?prg=%1&hir=%2").arg(kProgramId).arg(accepted),
                QStringLiteral("hirkov.txt"), hirValasz);
}

void hirValasz(const QString& answer) {
    const THirValasz hir = hirValaszParse(answer);
    if (hir.id <= 0)
        return;
    const QString link =
        makerUrl(makerHost(), QStringLiteral("hirek.php?hir=") + QString::number(hir.id));
    // The news window is not modal and is deleted when closed, so hirValasz returns at once.
    auto* dlg = new Tfrm_Hirfolyam(hir, link);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
}

Tfrm_Verziokovetes::Tfrm_Verziokovetes(const QString& offered, const QString& details,
                                       QWidget* parent)
    : QDialog(parent), offered_(offered) {
    setObjectName(QStringLiteral("frm_Verziokovetes"));
    setWindowTitle(QStringLiteral("Verziókövetés: ") + offered);
    auto* lay = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Új verzió megjelenés"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    lay->addWidget(title);
    auto* text = new QLabel(details, this);
    text->setWordWrap(true);
    lay->addWidget(text);
    noMore = new QCheckBox(QStringLiteral("Többet ne figyelmeztessen"), this);
    lay->addWidget(noMore);
    auto* btn = new QPushButton(QStringLiteral("OK"), this);
    connect(btn, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(btn);
}

// Only a ticked box stores the offered version through beallit::verzioElfogad.
void Tfrm_Verziokovetes::ok() {
    if (noMore->isChecked())
        beallit::verzioElfogad(offered_);
}

Tfrm_Hirfolyam::Tfrm_Hirfolyam(const THirValasz& hir, const QString& link, QWidget* parent)
    : QDialog(parent), id_(hir.id) {
    setObjectName(QStringLiteral("frm_Hirfolyam"));
    setWindowTitle(QStringLiteral("Hírek"));
    auto* lay = new QVBoxLayout(this);
    auto* title = new QLabel(hir.title, this);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
    auto* body = new QLabel(hir.body, this);
    body->setWordWrap(true);
    lay->addWidget(body);
    auto* more = new QLabel(this);
    // The link is shown as plain text, so only the button below opens it.
    more->setTextFormat(Qt::PlainText);
    more->setText(QStringLiteral("Részletek: ") + link);
    more->setCursor(Qt::PointingHandCursor);
    lay->addWidget(more);
    auto* open = new QPushButton(QStringLiteral("Megnyitás"), this);
    connect(open, &QPushButton::clicked, this, [link] { exeIndit(link, true, QString()); });
    lay->addWidget(open);
    noMore = new QCheckBox(QStringLiteral("Többet ne mutassa"), this);
    lay->addWidget(noMore);
    auto* btn = new QPushButton(QStringLiteral("OK"), this);
    // A failure to store the id is reported through mainOnException, and the window still closes.
    connect(btn, &QPushButton::clicked, this, [this] {
        try {
            ok();
        } catch (const std::exception& e) {
            mainOnException(e);
        }
        close();
    });
    lay->addWidget(btn);
}

void Tfrm_Hirfolyam::ok() {
    if (!noMore->isChecked())
        return;
    beallit::hirElfogad(id_);
}

// The window is 15 to 31 December, both inclusive; 14 December gives false.
bool logoSeasonal(const QDate& d) {
    return d.month() == 12 && d.day() >= 15;
}

Tfrm_Logo::Tfrm_Logo(const QDate& today, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen),
      seasonal_(logoSeasonal(today)) {
    setObjectName(QStringLiteral("frm_Logo"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The picture is drawn at the window's own size, and the label covers the whole window.
    const QSize size = seasonal_ ? QSize(300, 300) : QSize(400, 250);
    setFixedSize(size);
    auto* lbl = new QLabel(this);
    lbl->setPixmap(logoPixmap(seasonal_, size));
    lbl->setGeometry(rect());
    // The splash is centred on its screen's free area when the screen is known.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    setWindowOpacity(1.0);
}

// One second after show, each 21 ms tick lowers the opacity by 10/255. From full opacity it closes
// once the value falls to 33 or below, after about 23 ticks (roughly half a second). Closing
// deletes the widget.
void Tfrm_Logo::start() {
    show();
    fade_ = new QTimer(this);
    fade_->setInterval(21);
    connect(fade_, &QTimer::timeout, this, [this] {
        const int alpha = int(windowOpacity() * 255) - 10;
        if (alpha <= 33) {
            fade_->stop();
            close();
            return;
        }
        setWindowOpacity(alpha / 255.0);
    });
    // The single shot is tied to fade_, so it is dropped if the splash is destroyed first.
    QTimer::singleShot(1000, fade_, [this] { fade_->start(); });
}

Tfrm_Nevjegy::Tfrm_Nevjegy(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Nevjegy"));
    setWindowTitle(QStringLiteral("Névjegy"));
    auto* lay = new QVBoxLayout(this);
    auto* name =
        new QLabel(QStringLiteral("Pennar\nV") + QString::fromLatin1(kProgramVersion), this);
    name->setAlignment(Qt::AlignCenter);
    lay->addWidget(name);
    lay->addWidget(new QLabel(QStringLiteral("Számlázó rendszer"), this));
    lay->addWidget(new QLabel(QStringLiteral("Szabad szoftver: GPL-3.0-or-later"), this));
    auto* pic = new QLabel(this);
    pic->setPixmap(logoPixmap(false, QSize(200, 120)));
    lay->addWidget(pic);
    auto* close = new QPushButton(QStringLiteral("Bezár"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(close);
}
