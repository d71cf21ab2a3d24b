#pragma once
// The short Hungarian user guide shipped inside the program.

#include <QString>

// Writes the guide as a PDF into the settings folder (made when missing)
// and returns its path; empty with Msg saying why when it cannot be written.
QString utmutatoPdf(QString& msg);
// The guide's text (HTML) as it is shipped.
QString utmutatoHtml();
