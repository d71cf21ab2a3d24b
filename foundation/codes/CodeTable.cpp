// The error of a stored text that is no value of its code.
#include "foundation/codes/CodeTable.h"

UnknownCode::UnknownCode(const QString& code, const QString& text)
    : std::runtime_error(
          QStringLiteral("Ismeretlen %1 az adatbázisban: „%2”.").arg(code, text).toStdString()),
      text_(text) {}
