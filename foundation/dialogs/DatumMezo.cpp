// A date field that refuses an impossible date aloud instead of keeping part of it.
#include "foundation/dialogs/DatumMezo.h"

#include "foundation/text/Seged.h"

#include <QKeyEvent>

TDatumMezo::TDatumMezo(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    // A date set by the program (or picked from the calendar) starts the
    // typing afresh from it.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!inKey_)
            editing_ = false;
    });
}

void TDatumMezo::focusInEvent(QFocusEvent* event) {
    digits_.clear();
    editing_ = false;
    QDateEdit::focusInEvent(event);
}

void TDatumMezo::focusOutEvent(QFocusEvent* event) {
    digits_.clear();
    editing_ = false;
    QDateEdit::focusOutEvent(event);
}

void TDatumMezo::mousePressEvent(QMouseEvent* event) {
    digits_.clear();
    QDateEdit::mousePressEvent(event);
}

void TDatumMezo::keyPressEvent(QKeyEvent* event) {
    inKey_ = true;
    typedKey(event);
    inKey_ = false;
}

void TDatumMezo::typedKey(QKeyEvent* event) {
    const Section section = currentSection();
    if (section != section_) {
        digits_.clear();
        section_ = section;
    }
    // The date the field held when the user began typing into it: a refused
    // date goes back to it whole, never to a mix of typed and old sections.
    if (!editing_) {
        before_ = date();
        editing_ = true;
    }
    const QString text = event->text();
    const bool digit = text.size() == 1 && text.at(0).isDigit() &&
                       (section == DaySection || section == MonthSection || section == YearSection);
    if (!digit) {
        digits_.clear();
        QDateEdit::keyPressEvent(event);
        return;
    }
    digits_ += text;
    const int width = section == YearSection ? 4 : 2;
    if (digits_.size() >= width) {
        // The section typed whole: the date it makes must exist.
        const int value = digits_.right(width).toInt();
        digits_.clear();
        int y = date().year(), m = date().month(), d = date().day();
        (section == YearSection ? y : section == MonthSection ? m : d) = value;
        if (!QDate::isValid(y, m, d)) {
            if (before_.isValid())
                setDate(before_);
            setSelectedSection(section);
            msgError(QStringLiteral("Nincs ilyen dátum: %1.%2.%3. A mező a korábbi dátumot "
                                    "tartja meg (%4).")
                         .arg(y, 4, 10, QLatin1Char('0'))
                         .arg(m, 2, 10, QLatin1Char('0'))
                         .arg(d, 2, 10, QLatin1Char('0'))
                         .arg(date().toString(displayFormat())),
                     this);
            return;
        }
    }
    QDateEdit::keyPressEvent(event);
    if (currentSection() != section)
        digits_.clear();
}
