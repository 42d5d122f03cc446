#pragma once
// The text rules of passages arriving in a document and of typed or
// selected text sent back to the program for evaluation.

#include <QString>

// The end of the RTF that the passage fetcher writes: two empty paragraphs
// and the closing brace.
inline const QString kRtfLeereAbsaetzeEnde = QStringLiteral(
    "\\par\\pard\\li0\\sa000{}\r\n\\pard\\plain\\f12\\fs24\\cf12{}\r\n"
    "\\par\\pard\\li0\\sa000{}\r\n}\r\n");

// For RTF going into a field: when it ends in those empty paragraphs, the
// 75 characters from one before that end are removed, so that the field
// does not end in empty lines. True when it was shortened.
bool RtfOhneLeereEndabsaetze(QString &Rtf);

// The font-table entry of the Greek edition whose characters the word
// processor does not show yet.
inline const QString kRtfSblGreekSchrift = QStringLiteral(
    "{\\f1{}\\fnil\\fcharset0\\fprq2 SBL Greek;}");

// What a document is named after when a result arrives in an untitled one:
// the passage's label without its first blank, with ".txm".
QString DokumentnameNachStelle(const QString &Bezeichnung);

// The Bible number of the word-list work a reference like "G1234" or
// "H5678" names (a letter and a digit); 0 for any other text.
int32_t WortlistenBibNr(const QString &Text);

// The text of an evaluation as it goes to the program: line breaks become
// ";", doubled ";" one, and every blank goes.
QString AngabeAufbereiten(const QString &Text);
