// The text of a stored value that is no value of its code.
#include "foundation/codes/CodeTable.h"

QString unknownCodeText(const QString& code, const QString& text) {
    return QStringLiteral("Ismeretlen %1 az adatbázisban: „%2”.").arg(code, text);
}
