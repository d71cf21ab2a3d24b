// Opens a modal form the way every window of the program opens.
#include "foundation/settings/FormFont.h"

#include "foundation/settings/Beall.h"
#include "foundation/text/SegedUtil.h"

#include <QDialog>

void applyFontSize(QWidget* form) {
    QFont f = form->font();
    f.setPointSize(Beall.FontSize > 0 ? Beall.FontSize : BeallDefault::FontSize);
    form->setFont(f);
}

int execPlaced(QDialog* dlg, bool resizable) {
    applyFontSize(dlg);
    if (resizable)
        formBoundsRestore(dlg);
    else
        formPosRestore(dlg);
    const int result = dlg->exec();
    // A settings file that cannot be written loses only the placement.
    if (resizable)
        (void)formBoundsStore(dlg);
    else
        formPosStore(dlg);
    return result;
}
