#pragma once
// The song window: shows one song of a song-book work, turns the user's
// choices (transposition, sharps or flats, chords, chord set, verses, other
// melody, zoom) into the song's settings, rebuilds and redraws the song
// after every change, copies, prints and plays it.
#include "shell/ui/widget_framework.h"
#include "songs/ui/song_playback.h"
#include "songs/ui/song_view_control.h"
#include "songs/view/song_read_view.h"

#include <QImage>
#include <QScrollArea>
#include <QSet>
#include <QTimer>

#include <memory>

class QMenu;
class TActionList;
class TVeskAction;
class IWerk;

// The scroll box of the song window; its resize re-places the view.
class TMyScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TMyScrollBox(QWidget *parent);
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent *e) override;
};

class TWidgetLied : public TFrameWidgetBase {
    Q_OBJECT
public:
    explicit TWidgetLied(QWidget *AOwner);
    ~TWidgetLied() override;
    void AfterConstruction() override;

    bool OnBlock = false;
    bool OnBlock2 = false;
    QString CapDatei;
    bool Running = false;
    bool fErweitert = false;
    std::unique_ptr<TLiedReadView> LRV;
    TMyScrollBox *ScrollBox = nullptr;
    QWidget *Flaeche = nullptr; // the scroll box's content, the view's parent
    TLiedEditView *LiedEditView = nullptr;
    QImage ImageHintergrund;
    TLiedMediaPlayer *MediaPlayer = nullptr;
    QTimer *Timer1 = nullptr;
    TActionList *ActionListLied = nullptr;
    QMenu *dxBarPopupMenuWgLied = nullptr; // the context menu

    // --- IWidget
    int WgIconIndex() const override { return 6; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actLied; }
    TWidgetType WgTyp() const override { return wtLied; }
    QString WgFormname() const override { return QStringLiteral("TLiedForm"); }
    TStelle WgAktStelle() const override { return OrgInfo.AufSt; }
    void WgAnzeigeAktualisieren() override { DataChange(); }
    void WgFocusErhalten() override;
    void WgActionsAktualisieren() override { WgAktionenAktualisieren(); }
    void WgAufraeumen() override;
    void WgStore(IBibStream &S) override;
    void WgLoad(IBibStream &S) override;
    void WgMdiChildResize(QObject *) override { AnsichtPlatzieren(); }

    // Opens the song a reference points to; leaves the last error set when
    // it cannot be opened.
    void WgOeffneVerweis(const TVerweisInfo &Info);
    void LiedOeffnen(const TVerweisInfo &Info, bool Erweitert, const QString &Verzeichnis,
                     const QString &DataName, const QString &Nr);
    void WgAktionenAktualisieren();

    void InfoAusEinstellungen();
    void InfoInEinstellungen();
    QString RegionText();
    void DataChange();
    void LiedAufbauen();
    void AnsichtPlatzieren();
    void TitelSetzen();
    void ZoomAnwenden();
    void ZoomHinweisSetzen();
    void AkkordeUmgeschaltet();

    // The ribbon's choices, as their handlers set them.
    void NotenTransponieren(int32_t Halbtoene);
    void AkkordeTransponieren(int32_t Halbtoene);
    void VorzeichenWaehlen(bool Akkorde, bool Kreuze, bool Ein);
    void TransponierungGeaendert();

    // Commands.
    void AcBKopierenExecute();
    void AcBDruckenExecute();
    void AcBLAkkordeExecute();
    void AcBLAkkordeRegionExecute();
    void AcBLStrophenExecute();
    void AcBLDarstellungExecute();
    void AcBLAndereMelodieExecute();
    void AcBLAndereMelodie(const QString &Antwort);
    void AcAGanzeSeiteExecute();
    void AcASeitenbreiteExecute();
    void AcAOrginalExecute();
    void AcAGrossExecute();
    void AcAKleinExecute();
    void AcBLAbspielenExecute();
    void AcBLAbspielen1Execute();
    void AcBLPauseExecute();
    void AcBLStopExecute();
    void Timer1Timer();

    TVeskAction *Befehl(const QString &Name) const;

    // The files this window made in the temporary folder; only these are
    // deleted.
    QSet<QString> ErzeugteDateien;

protected:
    void wheelEvent(QWheelEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void befehleAnlegen();
    IWerk *melodieWerk() const;
    // Provides the file of the song book in the temporary folder, or where
    // the work keeps it; empty when the work has none.
    QString werkDatei(const QString &Name);
    void abspielen(const QString &Name, bool MitMeldungen);
    void loescheWennErzeugt(const QString &Datei);
    bool copyrightWahlFamilie() const;
};

// The song window's class for the widget factory and the opening of a song
// reference, for the program to install in the shell.
void RegistriereLiedWidget();
