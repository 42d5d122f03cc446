#pragma once
// Text made safe for HTML pages: the HTML window's pages and the pages the
// program builds (synopses, comparisons, text information).
#include <QChar>
#include <QString>

QString HtmlZeichenKodieren(QChar C);
// Leaves "<" and ">" as they are, for text that carries markup of its own.
QString HtmlZeichenKodierenMitTags(QChar C);
QString HtmlTextKodieren(const QString &S);
QString HtmlTextKodierenMitTags(const QString &S);
