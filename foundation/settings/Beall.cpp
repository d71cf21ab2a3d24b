// The settings and login record of the running program.
#include "foundation/settings/Beall.h"

#include "foundation/codes/YesNo.h"
#include "foundation/text/Seged.h"

#include <QDir>
#include <QVariant>

// Every field starts at its in-class default (false, 0, empty) until the start-up fills it in.
TBeall Beall;

namespace BeallDefault {
// Each default is worked out on every call, so it follows the current DataDir or ProgDir.
QString szlaImpMappa() {
    return DataDir;
}
QString pic1() {
    return QDir(ProgDir).filePath(QStringLiteral("logo.bmp"));
}
QString pic2() {
    return QDir(ProgDir).filePath(QStringLiteral("logo2.bmp"));
}
QString html() {
    return QDir(ProgDir).filePath(QStringLiteral("Html"));
}
} // namespace BeallDefault

// Only the rights, user and site are set; every other field, Belepjelszo and Teljkiad among them,
// keeps its value.
void beallNoLogin(TBeall& b) {
    b.Rendszergazda = true;
    b.Iras = true;
    b.Cikkszerkeszt = true;
    b.Nyomtathat = true;
    b.Visszanezhet = true;
    b.Szamlazhat = true;
    b.Proformazhat = true;
    b.Excelbe = true;
    b.Szb = true;
    b.Adoszmodosithat = true;
    b.Bejovotlathat = true;
    b.Globalnezet = true;
    b.Csaksajat = false;
    b.Felhasznalo = QStringLiteral("rendszergazda");
    b.Telephely = 1;
}

bool beallFlag(const QVariant& v) {
    return isYes(v);
}

QString floatFormatOfTag(int tag, bool compact) {
    QString format;
    // The sign of the Tag is ignored, so -1 picks the quantity format just as 1 does.
    switch (tag < 0 ? -tag : tag) {
    case 0:
        format = Beall.Formatft;
        break;
    case 1:
        format = Beall.Formatdb;
        break;
    case 2:
        format = QStringLiteral("### ### ##0.000");
        break;
    default:
        // An unknown Tag returns here, before Compact is applied.
        return QString();
    }
    if (compact)
        format.remove(QLatin1Char(' '));
    return format;
}
