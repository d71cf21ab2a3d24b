// Colours and icons of the main window's lists by the state of the row.
#include "main_window/RowColors.h"

#include "foundation/codes/DocKind.h"
#include "foundation/codes/NavState.h"
#include "foundation/codes/YesNo.h"
#include "main_window/ListSql.h"

#include <QVariant>

namespace {

const QColor kRed(255, 0, 0);
const QColor kCancelBack(255, 221, 221);
const QColor kGrey(128, 128, 128);
const QColor kGreyBack(233, 233, 233);
const QColor kGreen(0, 128, 0);
const QColor kGreenBack(193, 255, 224);
const QColor kBlue(0, 0, 255);
const QColor kBlueBack(196, 224, 255);
const QColor kNavy(0, 0, 128);
const QColor kOverdueBack(255, 210, 255);
const QColor kUnpaidBack(255, 225, 213);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// Reads a field of the row by its Latin-1 name; yes() passes the value through isYes, text() gives
// it as a string.
bool yes(const TRowValue& row, const char* field) {
    return isYes(row(QString::fromLatin1(field)));
}
QString text(const TRowValue& row, const char* field) {
    return row(QString::fromLatin1(field)).toString();
}

// The first matching rule wins: a cancelled row gets red font on any row, but its background only
// when mayBack holds. With mayBack false nothing else is coloured. Unbooked rows are grey. Among
// booked rows the kind decides, then unpaid state, and the online reporting rule can still
// override what those set.
TCellColor invoiceColor(const TRowValue& row, bool mayBack, const QDate& startDate) {
    TCellColor c;
    if (yes(row, "storno")) {
        c.font = kRed;
        if (mayBack)
            c.back = kCancelBack;
        return c;
    }
    if (!mayBack)
        return c;
    if (!yes(row, "konyvelve")) {
        c.font = kGrey;
        c.back = kGreyBack;
        return c;
    }
    // Only the first letter of szlatip is compared with the kinds.
    const QString kind = text(row, "szlatip").left(1);
    if (isKind(kind, DocKind::Advance)) {
        c.font = kGreen;
        c.back = kGreenBack;
    } else if (isLetterKind(kind, LetterKind::ReportedBooking) ||
               isKind(kind, DocKind::Cancelling)) {
        c.font = kBlue;
        c.back = kBlueBack;
    } else if (isNo(text(row, "fizetve"))) {
        c.font = kBlack;
        const QDate due = row(QStringLiteral("dat_fizhat")).toDate();
        // An invalid or empty due date never counts as overdue; e.g. a due date a day before
        // startDate gives the overdue background, one on startDate the unpaid one.
        c.back = (due.isValid() && due < startDate) ? kOverdueBack : kUnpaidBack;
    }
    // Runs after the kind colours and overrides them, so an advance invoice that needs reporting
    // but whose nav1 is not accepted, or whose nav2 is not done, shows white on red.
    if (yes(row, "kellpirel") && (!isNavSend(text(row, "nav1"), NavSend::Accepted) ||
                                  !isNavResult(text(row, "nav2"), NavResult::Done))) {
        c.font = kWhite;
        c.back = kRed;
    }
    return c;
}

} // namespace

TCellColor cellColor(int view, const TRowValue& row, bool selected, bool marked,
                     const QDate& startDate) {
    // Selected or marked rows get no background of their own, so their highlight stays visible.
    const bool mayBack = !selected && !marked;
    TCellColor c;
    switch (view) {
    case ViewSzla:
        return invoiceColor(row, mayBack, startDate);
    case ViewBejovo:
    case ViewProforma:
        if (yes(row, "storno")) {
            c.font = kRed;
            if (mayBack)
                c.back = kCancelBack;
        } else if (mayBack && yes(row, "konyvelve")) {
            c.font = kNavy;
            c.back = kBlueBack;
        }
        return c;
    case ViewArajanlat:
        if (yes(row, "storno")) {
            c.font = kRed;
            if (mayBack)
                c.back = kCancelBack;
        }
        // Fulfilled offers take the green font even when cancelled; the background becomes the
        // default QColor when mayBack is false.
        if (yes(row, "teljesult")) {
            c.font = kGreen;
            c.back = mayBack ? kGreenBack : QColor();
        }
        return c;
    // Delivery notes get no colour at all while selected or marked; fulfilment is checked after
    // draft state, so a fulfilled draft shows navy.
    case ViewSzallev:
        if (!mayBack)
            return c;
        if (isDraft(text(row, "konyvelve"))) {
            c.font = kGrey;
            c.back = kGreyBack;
        }
        if (yes(row, "teljesult")) {
            c.font = kNavy;
            c.back = kBlueBack;
        }
        return c;
    case ViewCmr:
        // A selected CMR row keeps default colours; a marked one keeps its font colour but gets no
        // background. A draft's grey font replaces the red of a cancelled note.
        if (selected)
            return c;
        if (yes(row, "storno")) {
            c.font = kRed;
            if (!marked)
                c.back = kCancelBack;
        }
        if (isDraft(text(row, "konyvelve"))) {
            c.font = kGrey;
            if (!marked)
                c.back = kGreyBack;
        }
        return c;
    case kSummaryGrid:
        // Only summary rows whose sor is "B" are styled, in bold navy.
        if (marked || text(row, "sor") != QLatin1String("B"))
            return c;
        c.bold = true;
        c.font = kNavy;
        if (!selected)
            c.back = kBlueBack;
        return c;
    default:
        return c;
    }
}

// Each list gives an icon pair only for the columns named in its case; any other column, and any
// other list, gets the empty TCellIcon.
TCellIcon cellIcon(int view, const QString& field, const TRowValue& row) {
    const auto flag = [&](const char* f) { return isYes(row(QString::fromLatin1(f))); };
    // figy and fa test the column being drawn, while flag reads the row's value of a field.
    const bool figy = field == QLatin1String("figyelmeztet");
    const bool fa = field == QLatin1String("fa");
    switch (view) {
    case ViewSzla:
        if (figy)
            return {3, flag("figyelmeztet") ? 2 : 0};
        if (field == QLatin1String("fizetve"))
            return {2, flag("fizetve") ? 1 : 0};
        if (field == QLatin1String("kellpirel"))
            return flag("kellpirel") ? TCellIcon{1, 65} : TCellIcon{2, 0};
        if (fa)
            return {2, flag("fa") ? 2 : 0};
        return {};
    case ViewBejovo:
    case ViewProforma:
    case ViewArajanlat:
    case ViewSzB:
        if (fa)
            return {2, flag("fa") ? 2 : 0};
        if (figy)
            return {3, flag("figyelmeztet") ? 2 : 0};
        return {};
    case ViewSzallev:
    case ViewCikk:
        if (figy)
            return {3, flag("figyelmeztet") ? 2 : 0};
        return {};
    case ViewVevo:
        if (field == QLatin1String("maganszemely"))
            return flag("maganszemely") ? TCellIcon{1, 77} : TCellIcon{3, 0};
        if (figy)
            return {3, flag("figyelmeztet") ? 2 : 0};
        return {};
    default:
        return {};
    }
}
