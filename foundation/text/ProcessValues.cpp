// The process-wide folders and values of the helper library.
#include "foundation/text/ProcessValues.h"

QString ProgDir;
QString DataDir;
QString IniPath;
QColor SelColor(0xFF, 0xFF, 0xB9);
QRect WorkArea;
