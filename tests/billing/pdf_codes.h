#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The QR codes of a PDF as a reader finds them on paper: every page rendered at `dpi` by pdftoppm,
// every code on it decoded by zbarimg; their bytes, page after page. The codes are XML documents:
// each begins with its declaration, which tells them apart in zbarimg's output.
QList<QByteArray> QrCodesOfPdf(const QString& pdf, int dpi = 300);
