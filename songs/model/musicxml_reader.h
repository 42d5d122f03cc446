/*
 * Declares the records and the classes through which a loaded score is asked about its parts,
 * measures and notes. Data comes in through CreateStream, CreateBytes or CreateFile and is kept as
 * a DOM; the queries take DOM elements and hand back elements, values or filled records. The
 * stream builders turn a staff number into a part and a voice, fetch the part, step through its
 * measures and then from element to element within each. During that walk the caller owns the
 * current voice number and passes it by reference.
 */
#pragma once
// A MusicXML score in the score-partwise form, loaded into a DOM, with the
// queries from which the song streams are built. The document is parsed by
// Qt's XML classes, which never load external entities.
#include "songs/model/song_streams.h"

#include "core/vocabulary/base_object.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QIODevice;

// A document that cannot be parsed.
class EMusicXmlFehler : public ETavroException {
public:
    using ETavroException::ETavroException;
};

struct TPartInfo {
    TKlammerTaktAngabe KlammerTaktAngabe;
};

struct TPartVoiceItem {
    int32_t Part = 0;
    int32_t Voice = 0;
    bool SingleVoice = false;
    TKlammerTaktAngabe KlammerTaktAngabe;
};

// Entry i of beats and entry i of beattype make one fraction: 3/8 + 2/4 is beats 3, 2 with
// beattype 8, 4. They stay text here; timeFrom() turns them into numbers and reads at most five of
// each.
struct TXMLTimeType {
    bool xttUnsichtbar = false;
    QString symbol;
    QStringList beats;
    QStringList beattype;
};

// The pitch before clef and key are applied. alter is absolute: an F sharp has alter 1 in D major
// too, and the note stream later subtracts what the key already supplies.
struct TXMLNotePitch {
    std::string step; // at most 5 characters
    int32_t alter = 0;
    int32_t octave = 0;
    bool SpaetUnsichtbar = false;
    TExplVorzType ExplVorzeichen = exvzCalc;
    bool VorzeichenGeklammert = false;
    bool NoteGeklammert = false;
    bool nHalbeGroesse = false;
    bool nBracket = false;
};

// applyClef() acts on the signs G and F and leaves the clef in force for others. A round bracket
// at the start of octave_change marks the octave sign as bracketed.
struct TXMLClefType {
    QString sign;
    int32_t line = 0;
    QString octave_change;
};

struct TXMLBarlineType {
    QString typ, position, wiederholung, ending_type, ending_text;
};

enum TPlacement : uint8_t { Above, Below };

// actualnotes are played in the time of normalnotes, so a triplet has 3 and 2. If either is 0 the
// note stream computes the length without a ratio.
struct TXMLTupletType {
    int32_t actualnotes = 0;
    int32_t normalnotes = 0;
    bool bracket = false;
    TPlacement placement = Above;
    TSMSType typ = tpNone;
    bool sichtbar = false;
};

// Two forms share this record: a beat unit with a number in perMinute, or a beat unit set against
// beatUnit2. The note stream writes the second unit only when perMinute is empty.
struct TXMLMetronomeType {
    bool parentheses = false;
    QString beatUnit;
    int32_t beatUnitDotCount = 0;
    QString perMinute;
    QString beatUnit2;
    int32_t beatUnit2DotCount = 0;
};

struct TNoteAttributes {
    bool Chord = false, Cue = false, NoteheadX = false;
    int32_t NumDots = 0;
    bool Pitch = false, Unpitched = false, Rest = false;
    TXMLNotePitch XMLNotePitch;
};

// The largest document the reader accepts.
constexpr qint64 MaxMusicXmlGroesse = 64 * 1024 * 1024;
// Room of the staff table.
constexpr int MaxPartVoices = 50;

class TBaseMusicXml {
public:
    virtual ~TBaseMusicXml() = default;

    // When set, a bracketed octave sign at the clef shifts the pitch like a plain one; otherwise
    // the bracketed sign leaves the pitch alone.
    bool isEm = false;
    QDomDocument Doc;
    QDomElement dnScore_Partwise, dnIdentification, dnCredit, dnPart_List;
    std::vector<QDomElement> dnlPart_List;
    std::vector<QDomElement> dnlParts;
    int32_t PartsAnzahl = 0;
    TMusicTyp MusicTyp;
    std::vector<TPartInfo> PartInfos; // PartsAnzahl + 1 entries, used from 1
    std::string CreditWords;

    void Analysieren();
};

class TMusicXml : public TBaseMusicXml {};

class THelpMusicXml : public TMusicXml {
public:
    static QDomElement getNodeNrName(const QDomElement &Node, int Nr, const QString &Name);
    static int countNodeName(const QDomElement &Node, const QString &Name);
    static QString HoleAttributText(const QDomElement &node, const QString &Tag);
    static QString HoleNodeText(const QDomElement &node, const QString &Tag);
    static void dumpScore(const QDomElement &) {}
};

class TXmlScore : public THelpMusicXml {
public:
    std::array<TPartVoiceItem, MaxPartVoices> PartVoice{};
    int32_t MaxStaves = 0;

    // Parse failures throw EMusicXmlFehler.
    void CreateStream(QIODevice &Stream, const TMusicTyp &AMusicTyp);
    void CreateBytes(const QByteArray &data, const TMusicTyp &AMusicTyp);
    void CreateFile(const QString &XmlFile, const TMusicTyp &AMusicTyp);
    // Reloads with the type already set. CreateFile gets a reference to this object's own
    // MusicTyp, so resetting that member during loading would also change the argument.
    void LoadFromFile(const QString &Datei) { CreateFile(Datei, MusicTyp); }

    QDomElement getPart(int Nr) const;
    int getMaxParts() const;
    static QDomElement getMeasure(const QDomElement &Node, int Nr);
    static int getMaxMeasures(const QDomElement &Node);
    int getStavesCount();
    // The stream builders preset Part, Voice and Single, ignore the returned bool and go by Part,
    // so a staff without a part has to come back with Part 0.
    bool translateStaffToPartVoice(int StaffNr, int32_t &Part, int32_t &Voice, bool &Single) const;

    bool isVoiceA(const QDomNode &noteNode, int Stimme, int32_t &AktStimme) const;
    bool isVoice(const QDomNode &noteNode, int Stimme) const;
    int32_t getVoice(const QDomElement &noteNode) const;
    QDomElement getErstesElement(const QDomElement &measureNode, int Stimme,
                                 int32_t &AktStimme) const;
    // The builders keep one AktStimmeNr variable for a whole part, so its value carries over from
    // one measure to the next.
    QDomElement getNaechstesElement(const QDomElement &elementNode, int Stimme,
                                    int32_t &AktStimmeNr) const;
    QDomElement getNote(const QDomElement &MeasureNode, int Nr, int Stimme) const;
    QDomElement getErsteNote(const QDomElement &measureNode, int Stimme) const
    {
        return getNote(measureNode, 1, Stimme);
    }
    QDomElement getNaechsteNote(const QDomElement &noteNode, int Stimme) const;
    static QDomElement getFirstNoteForwardOrBarline(const QDomElement &measureNode);
    static QDomElement getFirstNoteOrForward(const QDomElement &measureNode);
    int getMaxNotes(const QDomElement &MeasureNode, int Stimme) const;
    int getMaxNotesOrForward(const QDomElement &measureNode, int Stimme) const;

    // The control stream builder presets tonart to 0 and ignores the result for the first measure,
    // relying on that 0 when no key is given.
    static bool getTonart(const QDomElement &MeasureNode, int32_t &tonart);
    static bool getDivisions(const QDomElement &MeasureNode, int32_t &divisions);
    static bool getTime(const QDomElement &MeasureNode, TXMLTimeType &timeType);
    static bool getBarline(const QDomElement &barlineNode, TXMLBarlineType &barLine);

    void NoteNodeEvaluate(const QDomElement &Node, TNoteAttributes &NoteAttributes) const;
    static void NoteNodeEvaluatePitch(const QDomElement &Node, TXMLNotePitch &XMLNotePitch);
    static bool isChord(const QDomElement &NoteNode);
    static int getDot(const QDomElement &NoteNode);
    // Counted in divisions, so it means a length only together with getDivisions(): with 4
    // divisions to the quarter, 6 is a dotted quarter.
    static int32_t getDuration(const QDomElement &NoteNode);
    static QString getType(const QDomElement &NoteNode);
    static bool getRest(const QDomElement &NoteNode);
    static void getNotenLaenge(const QDomElement &NoteNode, QString &typ, bool &filled,
                               bool &geklammert);
    static QString getNotenHals(const QDomElement &NoteNode, double &StemY);
    bool getNotenHoehe(const QDomElement &NoteNode, TXMLNotePitch &pitch) const;
    static bool getNotenSchluessel(const QDomElement &NoteNode, TXMLClefType &clef);
    static bool getTied(const QDomElement &NoteNode, QString &tiedValue, QString &LineType);
    static bool getSlur(const QDomElement &NoteNode, QString &slurValue, QString &slurLineType,
                        QString &slurPlacement, QString &slurX1, QString &slurX2);
    static bool getBeam(const QDomElement &noteNode, QString &beamValue);
    static bool getNIole(const QDomElement &noteNode, TXMLTupletType &tuplet);
    static void getNotations(const QDomElement &NoteNode, bool &BreathMark, bool &HochKomma,
                             TFermate &Fermate);
    static QDomElement getDirection(const QDomElement &noteNode, int Nr);
    static QDomElement getDirective(const QDomElement &noteNode, int Nr);
    static bool getMetronome(const QDomElement &metronomeNode, TXMLMetronomeType &metronomeType);
    int32_t ErmittleTaktLaenge(const QDomElement &measureNode, int32_t AktDivsPerQuarter) const;

private:
    void laden(const QByteArray &data, const TMusicTyp &AMusicTyp);
};

// A number in an element text or attribute; 0 when it is none.
int32_t xmlZahl(const QString &text);
