#pragma once
// Extra-info lines of works that carry material belonging to Bible passages
// without being verse text: pictures listed in the table of contents under
// "Bilder nach Bibelstellen", and synopsis references in a verse text kind.
// The lines are built once, on the first request, into a private notes
// store keyed by Bible passage and read back per passage like notes; the
// store is never saved.

#include "bibhandler/notes/notes_store.h"
#include "core/vocabulary/link_info.h"
#include "core/vocabulary/verse_address.h"

#include <QString>
#include <QStringList>

#include <memory>

class IWerkMgr;
class TBibel;
class TOperatorenStellenListe;

class TNotizZusatzInfosListe : public TCustomZusatzInfosListe {
public:
    TNotizZusatzInfosListe(TBibel *Bibel, IWerkMgr *AWerkMgr);
    ~TNotizZusatzInfosListe() override;

    int Anzahl() const override { return 1; }
    QString Bezeichnung(int I) const override { return {}; }
    // The entry of St (empty when there is none); the entries are built on
    // the first call.
    QString Items(int I, const TStelle &St) const override;
    // Removes the picture label, "Synopse " and "·" once each, then trims.
    void ZusatzVerweisBearbeiten(QString &S) override;

    // The label of picture entries: "Bild" with a symbol of the program's
    // symbol font, and a blank.
    static QString BildLabel();
    static inline const QString SynopseLabel = QStringLiteral("Synopse ");

protected:
    virtual void Einlesen() = 0;
    // Adds the entry of a reference text (cut at its first "-") with its
    // targets (";"-separated); a text that names no passage is skipped.
    void EintragHinzufuegen(const QString &Stellentext, const QString &Ziele, const QString &Label,
                            const QString &Dateiteil);
    // The entry text of the targets (exact control codes of the display).
    QString EintragText(const QString &Ziele, const QString &Label, const QString &Dateiteil) const;

    // What the builders read of the work; tests give their own.
    virtual QString textkuerzel() const;
    virtual QString kompname() const;
    virtual QStringList inhaltAnzeige() const;
    virtual QStringList inhaltZiel() const;
    virtual QByteArray beschreibungZuGrafikdatei(const QString &Nummer) const;
    // The slot used for passages in this work; 0 without a work manager.
    virtual uint8_t suchUebers() const;

    TBibel *FBibel = nullptr;
    IWerkMgr *FWerkMgr = nullptr;
    mutable std::unique_ptr<TNotizen> FNotizen;
    mutable std::unique_ptr<TNotiz> Notiz;
    mutable std::unique_ptr<TOperatorenStellenListe> SL;
    mutable uint8_t U = 0;
    mutable TStelle TmpDef;

private:
    void aufbauen() const;
};

class TInhZusatzInfosListe : public TNotizZusatzInfosListe {
public:
    using TNotizZusatzInfosListe::TNotizZusatzInfosListe;
};

class TInhTitelZusatzInfosListe : public TInhZusatzInfosListe {
public:
    using TInhZusatzInfosListe::TInhZusatzInfosListe;
    // The entry and, when the work describes the picture named by the last
    // four characters, " (" + description + ")".
    QString Items(int I, const TStelle &St) const override;

protected:
    // Picture entries from the table of contents.
    void BilderEinlesen(const QString &Praefix, const QString &Ext);
};

class TFotoZusatzInfosListe : public TInhTitelZusatzInfosListe {
public:
    using TInhTitelZusatzInfosListe::TInhTitelZusatzInfosListe;
    QString Bezeichnung(int I) const override { return QStringLiteral("Fotos"); }

protected:
    void Einlesen() override { BilderEinlesen(QStringLiteral("pic"), QStringLiteral("jpg")); }
};

class TZeichnungZusatzInfosListe : public TInhTitelZusatzInfosListe {
public:
    using TInhTitelZusatzInfosListe::TInhTitelZusatzInfosListe;
    QString Bezeichnung(int I) const override { return QStringLiteral("Zeichnungen"); }

protected:
    void Einlesen() override { BilderEinlesen(QStringLiteral("b"), QStringLiteral("png")); }
};

class TSynopseZusatzInfosListe : public TInhTitelZusatzInfosListe {
public:
    using TInhTitelZusatzInfosListe::TInhTitelZusatzInfosListe;
    QString Bezeichnung(int I) const override { return QStringLiteral("Synopse"); }

    // The reference texts of a synopsis verse text: "(...)" and "[...]"
    // removed, split at ";", trimmed, empty parts dropped.
    static QStringList SynopseVerweise(const QString &Text);

protected:
    void Einlesen() override;
    // The verse walk of the work; false when the work is no verse-text
    // service work or the walk has ended.
    virtual bool ersteStelle(TStelle &St) const;
    virtual bool naechsteStelle(TStelle &St) const;
    virtual QString stelleBezeichnung(const TStelle &St) const;
    virtual QString synopsenText(const TStelle &St) const;
};
