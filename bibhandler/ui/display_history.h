#pragma once
// The back and forward history of a text display: complete display states,
// one memory stream per entry, with a caption each; stored with the display
// in saved desktops.

#include "bibhandler/ui/moving_text_display.h"
#include "bibhandler/ui/text_presentation_dialog.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

struct TZurueckVor {
    int32_t ZVPosition = 0;
    QStringList ZVCaptions;
    std::vector<QByteArray> ZVSpeicher;
};

class TZurueckVorAnzeige : public TMoveTextAnzeige {
    Q_OBJECT
public:
    explicit TZurueckVorAnzeige(QWidget *AOwner);

    void Load(IBibStream &S) override;
    void Store(IBibStream &S) const override;

    void ZVSpeichern();
    void ZVUeberschreiben();
    void ZVHolen(int Index);
    void ZVLoeschenAb(int Index);
    void ZVZurueck();
    void ZVVor();
    bool ZVEnabledVor() const;
    bool ZVEnabledZurueck() const;
    bool ZVEnabledListe() const;
    void Bezeichnung(QString &S) const;

    TZurueckVor ZurueckVor;

protected:
    // The present state of the display as written by TVorTextAnzeige::Store.
    QByteArray zustand() const;
};

// The class the text-display widget creates; "Übernehmen" of the text
// presentation dialog hands it the new template.
class TTextAnzeige : public TZurueckVorAnzeige, public ITextdarstellungsEmpfaenger {
    Q_OBJECT
public:
    using TZurueckVorAnzeige::TZurueckVorAnzeige;

    void SetzeStil(const TStil &Stil) override
    {
        AO->SetStil(Stil);
        SetAllTo();
    }
    void NeuZeichnen() override
    {
        SetAllTo();
        UpdateAllButSyncronize();
    }
};
