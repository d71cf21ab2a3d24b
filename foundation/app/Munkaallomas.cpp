// The name of this workstation.
#include "foundation/app/Munkaallomas.h"

#include <QSysInfo>

namespace {

QString& nameOverride() {
    static QString name;
    return name;
}

} // namespace

QString munkaallomasNev() {
    if (!nameOverride().isEmpty())
        return nameOverride();
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    // USER is tried first and USERNAME only when it is empty; with neither set the name ends in
    // the colon, as "host:". The result is cut to 150 characters.
    return (QSysInfo::machineHostName() + QLatin1Char(':') + user).left(150);
}

void setMunkaallomasNev(const QString& name) {
    nameOverride() = name;
}
