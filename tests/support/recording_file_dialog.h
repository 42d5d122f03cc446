#pragma once
// A file dialog that keeps every request and answers with one file, or
// cancels while the answer is empty.

#include "core/ui/file_dialog.h"

#include <QString>

#include <vector>

class TDateiDialogAufzeichnung : public IDateiDialogAnzeige {
public:
    bool Zeigen(const TDateiDialogAnfrage &Anfrage, QString &Datei, int &FilterIndex) override
    {
        anfragen.push_back(Anfrage);
        Datei = antwort;
        FilterIndex = 0;
        return !antwort.isEmpty();
    }
    // The last request; an empty one while none was made.
    TDateiDialogAnfrage letzte() const
    {
        return anfragen.empty() ? TDateiDialogAnfrage{} : anfragen.back();
    }

    QString antwort;
    std::vector<TDateiDialogAnfrage> anfragen;
};
