// Opens a modal form the way every window of the program opens.
#include "foundation/settings/FormFont.h"

#include "foundation/settings/Beall.h"
#include "foundation/text/SegedUtil.h"

#include <QDialog>

void ApplyFontSize(QWidget* form) {
    QFont f = form->font();
    f.setPointSize(Beall.FontSize > 0 ? Beall.FontSize : BeallDefault::FontSize);
    form->setFont(f);
}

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
