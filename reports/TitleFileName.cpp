// File names made of a print's or an export's title.
#include "reports/TitleFileName.h"

QString titleFileName(const QString& title, const QString& suffix) {
    QString name = title.trimmed();
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (bad.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("nyomtatas"));
    return name + suffix;
}
