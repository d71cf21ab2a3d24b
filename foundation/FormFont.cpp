#include "FormFont.h"

#include "Beall.h"
#include "SegedUtil.h"

#include <QDialog>

// ApplyFontSize is defined once, with the input dialogs (InpCommon.cpp).

int ExecPlaced(QDialog* dlg, bool resizable) {
    ApplyFontSize(dlg);
    if (resizable)
        FormBoundsRestore(dlg);
    else
        FormPosRestore(dlg);
    const int result = dlg->exec();
    try {
        if (resizable)
            FormBoundsStore(dlg);
        else
            FormPosStore(dlg);
    } catch (const IniWriteError&) {
        // A settings file that cannot be written loses only the placement.
    }
    return result;
}
