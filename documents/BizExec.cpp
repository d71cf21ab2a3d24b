// Runs the modal windows of the document library.
#include "documents/BizExec.h"

namespace {
BizExecFn& runner() {
    static BizExecFn fn;
    return fn;
}
} // namespace

int bizExec(QDialog& dialog) {
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

void setBizExec(BizExecFn fn) {
    runner() = std::move(fn);
}
