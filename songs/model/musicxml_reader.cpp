/*
 * Loads a MusicXML score into a DOM tree and answers questions about it: parts, measures, voices,
 * notes, clefs, ties, tuplets and measure lengths. The loading methods all end in laden, which
 * parses the data, lets Analysieren collect the parts and their group brackets, and then has
 * getStavesCount number one staff per part and voice. The queries work on nodes the caller passes
 * in, and a missing node mostly leads to an empty element, false or 0 instead of an exception. Two
 * flavour settings taken from MusicTyp, isEm and the xf kind, change how voices and brackets are
 * read.
 */
#include "songs/model/musicxml_reader.h"

#include "core/code_pages.h"
#include "core/int_parse.h"

#include <QFile>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>

// Surrounding blanks are ignored, and text that is not a number counts as 0, so callers cannot
// tell a missing or unreadable value from a real 0.
int32_t xmlZahl(const QString &text) { return parseDelphiIntDef(QStringView(text).trimmed(), 0); }

namespace {
// Passes a null element through, so lookups can be chained over several levels and tested for null
// once at the end.
QDomElement firstChild(const QDomElement &e, const QString &name)
{
    return e.isNull() ? QDomElement() : e.firstChildElement(name);
}

bool hasChild(const QDomElement &e, const QString &name) { return !firstChild(e, name).isNull(); }

std::string trimmedAnsi(const QString &s)
{
    QByteArray a = unicodeToAnsi(s.trimmed());
    return std::string(a.constData(), std::size_t(a.size()));
}
} // namespace

// ---------------------------------------------------------------------------
// Analysis after parsing

void TBaseMusicXml::Analysieren()
{
    // Everything derived from an earlier document is reset first, because the same object can be
    // loaded again and old nodes would otherwise survive.
    dnScore_Partwise = QDomElement();
    for (QDomNode n = Doc.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement() && n.nodeName() == QLatin1String("score-partwise"))
            dnScore_Partwise = n.toElement();
    dnIdentification = dnCredit = dnPart_List = QDomElement();
    dnlPart_List.clear();
    dnlParts.clear();
    CreditWords.clear();
    if (!dnScore_Partwise.isNull()) {
        for (QDomElement e = dnScore_Partwise.firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            if (e.tagName() == QLatin1String("part-list"))
                dnPart_List = e;
            else if (e.tagName() == QLatin1String("identification"))
                dnIdentification = e;
            else if (e.tagName() == QLatin1String("credit"))
                dnCredit = e;
        }
        // With several credit elements dnCredit is the last one, and only its first credit-words
        // element supplies the text.
        if (!dnCredit.isNull()) {
            QDomElement w = dnCredit.firstChildElement(QStringLiteral("credit-words"));
            if (!w.isNull())
                CreditWords = trimmedAnsi(w.text());
        }
        for (QDomElement e = dnPart_List.firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            dnlPart_List.push_back(e);
        QDomNodeList parts = dnScore_Partwise.elementsByTagName(QStringLiteral("part"));
        for (int i = 0; i < parts.size(); ++i)
            dnlParts.push_back(parts.at(i).toElement());
    }
    PartsAnzahl = int32_t(dnlParts.size());

    // Indexed by part number from 1, like getPart; entry 0 is unused.
    PartInfos.assign(std::size_t(PartsAnzahl) + 1, TPartInfo{});
    TKlammerTaktSet a;
    // Counts the score-part elements passed so far: a group start therefore applies to part i + 1
    // and a group stop to part i, while a holds the marks of the open group. For start, P1, P2,
    // P3, stop, part 1 gets them as Start, part 2 as Mitte and part 3 as ktaStop.
    int i = 0;
    const bool sorte23 = MusicTyp.xf == mtxfSorte2 || MusicTyp.xf == mtxfSorte3;
    for (const QDomElement &e : dnlPart_List) {
        if (e.tagName() == QLatin1String("score-part")) {
            // A part that already carries Start opens the group and must not become a middle part
            // as well. The test against PartsAnzahl covers a part list that names more parts than
            // the score contains.
            if (i + 1 <= PartsAnzahl && PartInfos[i + 1].KlammerTaktAngabe.Start.empty())
                PartInfos[i + 1].KlammerTaktAngabe.Mitte = a;
            ++i;
        } else if (e.tagName() == QLatin1String("part-group")) {
            TKlammerTaktSet s;
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                // For these two kinds a group gets the Mensurstrich mark as soon as it has a child
                // element, whatever that child says; the continue skips the symbol test, which is
                // why a second loop follows.
                if (sorte23) {
                    s.add(ktiMensurstrich);
                    continue;
                }
                if (c.tagName() == QLatin1String("group-symbol")
                    && c.text() == QLatin1String("bracket"))
                    s.add(ktiBalken);
                if (c.tagName() == QLatin1String("group-barline")) {
                    if (c.text() == QLatin1String("yes"))
                        s.add(ktiTaktstrich);
                    else if (c.text() == QLatin1String("Mensurstrich"))
                        s.add(ktiMensurstrich);
                }
            }
            if (sorte23) {
                // The bracket symbol counts there too.
                for (QDomElement c = e.firstChildElement(QStringLiteral("group-symbol"));
                     !c.isNull(); c = c.nextSiblingElement(QStringLiteral("group-symbol")))
                    if (c.text() == QLatin1String("bracket"))
                        s.add(ktiBalken);
            }
            QString type = e.attribute(QStringLiteral("type"));
            if (type == QLatin1String("start")) {
                a = s;
                if (i + 1 <= PartsAnzahl) {
                    PartInfos[i + 1].KlammerTaktAngabe.Start = s;
                    PartInfos[i + 1].KlammerTaktAngabe.Mitte = {};
                    PartInfos[i + 1].KlammerTaktAngabe.ktaStop = {};
                }
            } else if (type == QLatin1String("stop")) {
                // The last part was entered as a middle part when its score-part was read, so
                // Start and Mitte are cleared before it takes the closing marks. A group around a
                // single part ends up with ktaStop alone.
                if (i >= 1 && i <= PartsAnzahl) {
                    PartInfos[i].KlammerTaktAngabe.Start = {};
                    PartInfos[i].KlammerTaktAngabe.Mitte = {};
                    PartInfos[i].KlammerTaktAngabe.ktaStop = a;
                }
                a = {};
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Generic helpers

QDomElement THelpMusicXml::getNodeNrName(const QDomElement &Node, int Nr, const QString &Name)
{
    if (Node.isNull() || Nr < 1)
        return {};
    int n = 0;
    for (QDomElement e = Node.firstChildElement(Name); !e.isNull(); e = e.nextSiblingElement(Name))
        if (++n == Nr)
            return e;
    return {};
}

int THelpMusicXml::countNodeName(const QDomElement &Node, const QString &Name)
{
    int n = 0;
    if (Node.isNull())
        return 0;
    for (QDomElement e = Node.firstChildElement(Name); !e.isNull(); e = e.nextSiblingElement(Name))
        ++n;
    return n;
}

QString THelpMusicXml::HoleAttributText(const QDomElement &node, const QString &Tag)
{
    return node.isNull() ? QString() : node.attribute(Tag);
}

QString THelpMusicXml::HoleNodeText(const QDomElement &node, const QString &Tag)
{
    QDomElement e = firstChild(node, Tag);
    return e.isNull() ? QString() : e.text();
}

// ---------------------------------------------------------------------------
// Loading

void TXmlScore::laden(const QByteArray &data, const TMusicTyp &AMusicTyp)
{
    // MusicTyp and isEm must be set before the analysis, since Analysieren reads the xf kind and
    // getVoice depends on isEm.
    MusicTyp = AMusicTyp;
    isEm = MusicTyp.xs == mtxAmadeus;
    if (data.size() > MaxMusicXmlGroesse)
        throw EMusicXmlFehler("MusicXML: Datei zu groß");
    QXmlStreamReader reader(data);
    QString msg;
    int line = 0, col = 0;
    Doc = QDomDocument();
    // Namespace processing is off, so tag names are compared as they are written in the file. The
    // error position goes into the exception text.
    if (!Doc.setContent(&reader, false, &msg, &line, &col))
        throw EMusicXmlFehler(
            QStringLiteral("MusicXML: %1 (Zeile %2, Spalte %3)").arg(msg).arg(line).arg(col));
    // getStavesCount needs the part list and the PartInfos that Analysieren fills, so this order
    // is fixed.
    Analysieren();
    MaxStaves = getStavesCount();
}

void TXmlScore::CreateStream(QIODevice &Stream, const TMusicTyp &AMusicTyp)
{
    QByteArray data;
    while (!Stream.atEnd()) {
        QByteArray block = Stream.read(4096);
        // An empty block ends the loop even if the device does not report its end; otherwise a
        // failing read would repeat forever.
        if (block.isEmpty())
            break;
        data += block;
        // Stops reading just past the limit, so an oversized stream costs at most one extra block
        // of memory; laden then rejects the data by its size.
        if (data.size() > MaxMusicXmlGroesse)
            break;
    }
    laden(data, AMusicTyp);
}

void TXmlScore::CreateBytes(const QByteArray &data, const TMusicTyp &AMusicTyp)
{
    laden(data, AMusicTyp);
}

void TXmlScore::CreateFile(const QString &XmlFile, const TMusicTyp &AMusicTyp)
{
    QFile f(XmlFile);
    if (!f.open(QIODevice::ReadOnly))
        throw EMusicXmlFehler(
            QStringLiteral("MusicXML: Datei kann nicht geöffnet werden: %1").arg(XmlFile));
    CreateStream(f, AMusicTyp);
}

// ---------------------------------------------------------------------------
// Structure

QDomElement TXmlScore::getPart(int Nr) const
{
    if (Nr < 1 || Nr > int(dnlParts.size()))
        return {};
    return dnlParts[std::size_t(Nr - 1)];
}

int TXmlScore::getMaxParts() const { return int(dnlParts.size()); }

QDomElement TXmlScore::getMeasure(const QDomElement &Node, int Nr)
{
    return getNodeNrName(Node, Nr, QStringLiteral("measure"));
}

int TXmlScore::getMaxMeasures(const QDomElement &Node)
{
    return countNodeName(Node, QStringLiteral("measure"));
}

// Fills PartVoice with one entry per staff. Each part contributes every voice number from the
// lowest to the highest found in its notes, gaps included: voices 1 and 3 give three staves, or
// two under isEm, where 3 is read as 2.
int TXmlScore::getStavesCount()
{
    int count = 0;
    for (int p = 1; p <= getMaxParts(); ++p) {
        QDomElement part = getPart(p);
        bool any = false;
        int32_t d = 0, c = 0;
        for (QDomElement m = part.firstChildElement(QStringLiteral("measure")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("measure"))) {
            for (QDomElement n = m.firstChildElement(QStringLiteral("note")); !n.isNull();
                 n = n.nextSiblingElement(QStringLiteral("note"))) {
                int32_t f = getVoice(n);
                // Rests without a usable voice number say nothing about the voices of a part and
                // would pull the lower bound down to 0. A part holding nothing else gets no staff.
                if (f == 0 && getRest(n))
                    continue;
                if (isEm && f == 0)
                    f = 1;
                if (!any) {
                    d = c = f;
                    any = true;
                } else {
                    d = std::min(d, f);
                    c = std::max(c, f);
                }
            }
        }
        if (!any)
            continue;
        // The counter is 64 bits wide so that v <= c still ends when c is the largest 32-bit
        // value, and the limit on count stops a wild voice number from running past MaxPartVoices.
        for (int64_t v = d; v <= c && count < MaxPartVoices; ++v) {
            TPartVoiceItem &it = PartVoice[std::size_t(count++)];
            it.Part = p;
            it.Voice = int32_t(v);
            // Set when the part has just one voice number. Notes without any voice element give
            // voice 0 outside isEm, and isVoiceA takes 0 as every voice, so such a part is still
            // read completely.
            it.SingleVoice = c == d;
            it.KlammerTaktAngabe = PartInfos[std::size_t(p)].KlammerTaktAngabe;
        }
    }
    return count;
}

// StaffNr counts from 1 in the order set by getStavesCount. When it returns false the output
// arguments keep their old values.
bool TXmlScore::translateStaffToPartVoice(int StaffNr, int32_t &Part, int32_t &Voice,
                                          bool &Single) const
{
    if (StaffNr < 1 || StaffNr > MaxStaves)
        return false;
    const TPartVoiceItem &it = PartVoice[std::size_t(StaffNr - 1)];
    Part = it.Part;
    Voice = it.Voice;
    Single = it.SingleVoice;
    return true;
}

// ---------------------------------------------------------------------------
// Voices

int32_t TXmlScore::getVoice(const QDomElement &noteNode) const
{
    QDomElement v = firstChild(noteNode, QStringLiteral("voice"));
    if (v.isNull())
        return isEm ? 1 : 0;
    int32_t f = xmlZahl(v.text());
    if (isEm && f == 3)
        f = 2;
    return f;
}

// Decides whether an element belongs to voice Stimme, with 0 standing for all voices. AktStimme
// carries the last voice number seen from call to call, so a walk through a measure must pass the
// same variable each time; it is updated on a mismatch too.
bool TXmlScore::isVoiceA(const QDomNode &node, int Stimme, int32_t &AktStimme) const
{
    if (Stimme == 0)
        return true;
    if (!node.isElement())
        return false;
    QDomElement e = node.toElement();
    // Under isEm a cue note without a notehead belongs to no single voice; only a request for
    // voice 0 still returns it.
    if (isEm && e.tagName() == QLatin1String("note") && hasChild(e, QStringLiteral("cue"))
        && !hasChild(e, QStringLiteral("notehead")))
        return false;
    QDomElement v = e.firstChildElement(QStringLiteral("voice"));
    if (!v.isNull()) {
        int32_t f = xmlZahl(v.text());
        if (isEm && f == 3)
            f = 2;
        AktStimme = f;
        return f == Stimme;
    }
    if (!isEm)
        return false;
    // Under isEm a note without a voice element matches whichever voice is asked for, while a
    // forward without one belongs to the voice seen last: after a note of voice 2 it matches only
    // voice 2.
    if (e.tagName() == QLatin1String("note"))
        return true;
    return e.tagName() == QLatin1String("forward") && Stimme == AktStimme;
}

bool TXmlScore::isVoice(const QDomNode &noteNode, int Stimme) const
{
    // Starts without a previous voice, so a forward that has no voice element matches only when
    // Stimme is 0.
    int32_t akt = 0;
    return isVoiceA(noteNode, Stimme, akt);
}

// Barlines are returned for every voice. They are tested first, so they leave AktStimme unchanged,
// and getNaechstesElement continues the walk with the variable filled here.
QDomElement TXmlScore::getErstesElement(const QDomElement &measureNode, int Stimme,
                                        int32_t &AktStimme) const
{
    if (measureNode.isNull())
        return {};
    for (QDomElement e = measureNode.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName() == QLatin1String("barline") || isVoiceA(e, Stimme, AktStimme))
            return e;
    return {};
}

QDomElement TXmlScore::getNaechstesElement(const QDomElement &elementNode, int Stimme,
                                           int32_t &AktStimmeNr) const
{
    if (elementNode.isNull())
        return {};
    for (QDomElement e = elementNode.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.tagName() == QLatin1String("barline") || isVoiceA(e, Stimme, AktStimmeNr))
            return e;
    return {};
}

// Nr counts from 1 over the notes of the voice, and chord notes count individually, as they do in
// getMaxNotes.
QDomElement TXmlScore::getNote(const QDomElement &MeasureNode, int Nr, int Stimme) const
{
    int n = 0;
    int32_t akt = 0;
    for (QDomElement e = firstChild(MeasureNode, QStringLiteral("note")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("note")))
        if (isVoiceA(e, Stimme, akt) && ++n == Nr)
            return e;
    return {};
}

QDomElement TXmlScore::getNaechsteNote(const QDomElement &noteNode, int Stimme) const
{
    // Needed only as an argument: the walk visits notes alone, and the remembered voice matters
    // just for forward elements.
    int32_t akt = 0;
    if (noteNode.isNull())
        return {};
    for (QDomElement e = noteNode.nextSiblingElement(QStringLiteral("note")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("note")))
        if (isVoiceA(e, Stimme, akt))
            return e;
    return {};
}

// Returns whichever of the three comes first in the measure, unlike getFirstNoteOrForward, which
// prefers a note even if a forward stands before it.
QDomElement TXmlScore::getFirstNoteForwardOrBarline(const QDomElement &measureNode)
{
    if (measureNode.isNull())
        return {};
    for (QDomElement e = measureNode.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString t = e.tagName();
        if (t == QLatin1String("note") || t == QLatin1String("forward")
            || t == QLatin1String("barline"))
            return e;
    }
    return {};
}

QDomElement TXmlScore::getFirstNoteOrForward(const QDomElement &measureNode)
{
    QDomElement n = firstChild(measureNode, QStringLiteral("note"));
    return n.isNull() ? firstChild(measureNode, QStringLiteral("forward")) : n;
}

int TXmlScore::getMaxNotes(const QDomElement &MeasureNode, int Stimme) const
{
    int n = 0;
    int32_t akt = 0;
    for (QDomElement e = firstChild(MeasureNode, QStringLiteral("note")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("note")))
        if (isVoiceA(e, Stimme, akt))
            ++n;
    return n;
}

int TXmlScore::getMaxNotesOrForward(const QDomElement &measureNode, int Stimme) const
{
    int n = 0;
    int32_t akt = 0;
    if (measureNode.isNull())
        return 0;
    for (QDomElement e = measureNode.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString t = e.tagName();
        if (t != QLatin1String("note") && t != QLatin1String("forward"))
            continue;
        // Chord notes are left out here, so a three-note chord counts once, whereas getMaxNotes
        // counts three. isVoiceA runs first so that chord notes also update the remembered voice
        // for a following forward.
        if (isVoiceA(e, Stimme, akt) && !isChord(e))
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------
// Measure attributes

bool TXmlScore::getTonart(const QDomElement &MeasureNode, int32_t &tonart)
{
    QDomElement key = firstChild(firstChild(MeasureNode, QStringLiteral("attributes")),
                                 QStringLiteral("key"));
    if (key.isNull())
        return false;
    QDomElement f = key.firstChildElement(QStringLiteral("fifths"));
    if (f.isNull())
        return false;
    tonart = xmlZahl(f.text());
    return true;
}

bool TXmlScore::getDivisions(const QDomElement &MeasureNode, int32_t &divisions)
{
    QDomElement d = firstChild(firstChild(MeasureNode, QStringLiteral("attributes")),
                               QStringLiteral("divisions"));
    if (d.isNull())
        return false;
    // Unreadable text becomes 1 instead of the usual 0, because the value later serves as a
    // divisor.
    auto v = parseDelphiInt(QStringView(d.text()).trimmed());
    divisions = v ? *v : 1;
    return true;
}

bool TXmlScore::getTime(const QDomElement &MeasureNode, TXMLTimeType &timeType)
{
    QDomElement t = firstChild(firstChild(MeasureNode, QStringLiteral("attributes")),
                               QStringLiteral("time"));
    if (t.isNull() || hasChild(t, QStringLiteral("senza-misura")))
        return false;
    timeType = TXMLTimeType{};
    timeType.symbol = t.attribute(QStringLiteral("symbol"));
    timeType.xttUnsichtbar = t.attribute(QStringLiteral("print-object")) == QLatin1String("no");
    // Numerators and denominators are collected separately and as text; entry k of beats goes with
    // entry k of beattype, so a time signature with two fractions gives two entries in each list.
    for (QDomElement e = t.firstChildElement(QStringLiteral("beats")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("beats")))
        timeType.beats << e.text();
    for (QDomElement e = t.firstChildElement(QStringLiteral("beat-type")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("beat-type")))
        timeType.beattype << e.text();
    return true;
}

bool TXmlScore::getBarline(const QDomElement &barlineNode, TXMLBarlineType &barLine)
{
    if (barlineNode.isNull())
        return false;
    barLine = TXMLBarlineType{};
    barLine.position = barlineNode.attribute(QStringLiteral("location"));
    barLine.typ = HoleNodeText(barlineNode, QStringLiteral("bar-style"));
    // A barline without repeat or ending leaves these texts empty, and the result is still true;
    // callers have to test the fields.
    barLine.wiederholung = HoleAttributText(firstChild(barlineNode, QStringLiteral("repeat")),
                                            QStringLiteral("direction"));
    QDomElement ending = firstChild(barlineNode, QStringLiteral("ending"));
    barLine.ending_type = HoleAttributText(ending, QStringLiteral("type"));
    barLine.ending_text = HoleAttributText(ending, QStringLiteral("number"));
    return true;
}

// ---------------------------------------------------------------------------
// Notes

void TXmlScore::NoteNodeEvaluatePitch(const QDomElement &Node, TXMLNotePitch &p)
{
    p = TXMLNotePitch{};
    for (QDomElement e = Node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString t = e.tagName();
        if (t == QLatin1String("step") || t == QLatin1String("display-step"))
            p.step = liedKurztext(trimmedAnsi(e.text()), 5);
        else if (t == QLatin1String("alter"))
            p.alter = xmlZahl(e.text());
        else if (t == QLatin1String("octave") || t == QLatin1String("display-octave"))
            p.octave = xmlZahl(e.text());
    }
}

// Reads the note in one pass over its children. NumDots counts the dot elements, and NoteheadX is
// set by the mere presence of a notehead, whatever its text says.
void TXmlScore::NoteNodeEvaluate(const QDomElement &Node, TNoteAttributes &a) const
{
    a = TNoteAttributes{};
    for (QDomElement e = Node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString t = e.tagName();
        if (t == QLatin1String("chord"))
            a.Chord = true;
        else if (t == QLatin1String("cue"))
            a.Cue = true;
        else if (t == QLatin1String("dot"))
            ++a.NumDots;
        else if (t == QLatin1String("notehead"))
            a.NoteheadX = true;
        else if (t == QLatin1String("pitch")) {
            a.Pitch = true;
            NoteNodeEvaluatePitch(e, a.XMLNotePitch);
        } else if (t == QLatin1String("unpitched")) {
            a.Unpitched = true;
            NoteNodeEvaluatePitch(e, a.XMLNotePitch);
        } else if (t == QLatin1String("rest")) {
            a.Rest = true;
            NoteNodeEvaluatePitch(e, a.XMLNotePitch);
        }
    }
}

bool TXmlScore::isChord(const QDomElement &NoteNode)
{
    return hasChild(NoteNode, QStringLiteral("chord"));
}

int TXmlScore::getDot(const QDomElement &NoteNode)
{
    return countNodeName(NoteNode, QStringLiteral("dot"));
}

int32_t TXmlScore::getDuration(const QDomElement &NoteNode)
{
    return xmlZahl(HoleNodeText(NoteNode, QStringLiteral("duration")));
}

QString TXmlScore::getType(const QDomElement &NoteNode)
{
    return HoleNodeText(NoteNode, QStringLiteral("type"));
}

bool TXmlScore::getRest(const QDomElement &NoteNode)
{
    return hasChild(NoteNode, QStringLiteral("rest"));
}

void TXmlScore::getNotenLaenge(const QDomElement &NoteNode, QString &typ, bool &filled,
                               bool &geklammert)
{
    typ = getType(NoteNode).trimmed();
    QDomElement h = firstChild(NoteNode, QStringLiteral("notehead"));
    filled = HoleAttributText(h, QStringLiteral("filled")) == QLatin1String("yes");
    geklammert = HoleAttributText(h, QStringLiteral("parentheses")) == QLatin1String("yes");
}

QString TXmlScore::getNotenHals(const QDomElement &NoteNode, double &StemY)
{
    QDomElement s = firstChild(NoteNode, QStringLiteral("stem"));
    bool ok = false;
    // The attribute is optional, so a missing or unreadable value gives 0. StemY is set even when
    // there is no stem and the returned text is empty.
    StemY = s.attribute(QStringLiteral("default-y")).toDouble(&ok);
    if (!ok)
        StemY = 0;
    return s.isNull() ? QString() : s.text().trimmed();
}

// Returns false and leaves pitch untouched for rests and unpitched notes. Besides the pitch itself
// it gathers what the note shows: accidental, parentheses, bracket and size.
bool TXmlScore::getNotenHoehe(const QDomElement &NoteNode, TXMLNotePitch &pitch) const
{
    QDomElement p = firstChild(NoteNode, QStringLiteral("pitch"));
    if (p.isNull())
        return false;
    pitch = TXMLNotePitch{};
    pitch.step = liedKurztext(trimmedAnsi(HoleNodeText(p, QStringLiteral("step"))), 5);
    pitch.alter = xmlZahl(HoleNodeText(p, QStringLiteral("alter")));
    pitch.octave = xmlZahl(HoleNodeText(p, QStringLiteral("octave")));
    QDomElement other = firstChild(firstChild(NoteNode, QStringLiteral("notations")),
                                   QStringLiteral("other-notation"));
    if (!other.isNull()) {
        pitch.SpaetUnsichtbar = other.attribute(QStringLiteral("print-object"))
                                == QLatin1String("no");
        pitch.nBracket = other.text() == QLatin1String("Bracket");
    }
    QDomElement acc = firstChild(NoteNode, QStringLiteral("accidental"));
    // Depends on whether an accidental element is present, not on alter: a sharp implied by the
    // key has alter 1 but stays hidden.
    pitch.ExplVorzeichen = acc.isNull() ? exvzHide : exvzShow;
    pitch.VorzeichenGeklammert = HoleAttributText(acc, QStringLiteral("parentheses"))
                                 == QLatin1String("yes");
    pitch.NoteGeklammert = HoleAttributText(firstChild(NoteNode, QStringLiteral("notehead")),
                                            QStringLiteral("parentheses"))
                           == QLatin1String("yes");
    // A cue child makes the note small for every kind; the size attribute of type is consulted
    // only for mtxfSorte1.
    pitch.nHalbeGroesse = hasChild(NoteNode, QStringLiteral("cue"))
                          || (MusicTyp.xf == mtxfSorte1
                              && HoleAttributText(firstChild(NoteNode, QStringLiteral("type")),
                                                  QStringLiteral("size"))
                                     == QLatin1String("cue"));
    return true;
}

bool TXmlScore::getNotenSchluessel(const QDomElement &NoteNode, TXMLClefType &clef)
{
    if (NoteNode.isNull())
        return false;
    QDomElement attr;
    // Takes the nearest attributes element before the note and does not stop at other notes, so
    // later notes find the same clef as the first one. If that nearest element has no clef the
    // result is false, even if an earlier one has.
    for (QDomElement e = NoteNode.previousSiblingElement(); !e.isNull();
         e = e.previousSiblingElement())
        if (e.tagName() == QLatin1String("attributes")) {
            attr = e;
            break;
        }
    QDomElement c = firstChild(attr, QStringLiteral("clef"));
    if (c.isNull())
        return false;
    clef = TXMLClefType{};
    clef.sign = HoleNodeText(c, QStringLiteral("sign")).trimmed();
    clef.line = xmlZahl(HoleNodeText(c, QStringLiteral("line")));
    clef.octave_change = HoleNodeText(c, QStringLiteral("clef-octave-change")).trimmed();
    return true;
}

bool TXmlScore::getTied(const QDomElement &NoteNode, QString &tiedValue, QString &LineType)
{
    QDomElement n = firstChild(NoteNode, QStringLiteral("notations"));
    if (n.isNull())
        return false;
    QDomElement t1 = n.firstChildElement(QStringLiteral("tied"));
    tiedValue = HoleAttributText(t1, QStringLiteral("type"));
    LineType = HoleAttributText(t1, QStringLiteral("line-type"));
    const bool first = !tiedValue.isEmpty();
    QDomElement t2 = t1.isNull() ? QDomElement() : t1.nextSiblingElement(QStringLiteral("tied"));
    // A note in the middle of a chain carries both a stop and a start; the start wins, so the tie
    // is carried on. The line type still comes from the first tied element.
    if (!t2.isNull() && t2.attribute(QStringLiteral("type")) == QLatin1String("start"))
        tiedValue = QStringLiteral("start");
    return first;
}

bool TXmlScore::getSlur(const QDomElement &NoteNode, QString &slurValue, QString &slurLineType,
                        QString &slurPlacement, QString &slurX1, QString &slurX2)
{
    QDomElement n = firstChild(NoteNode, QStringLiteral("notations"));
    QDomElement s = firstChild(n, QStringLiteral("slur"));
    if (s.isNull())
        return false;
    slurValue = s.attribute(QStringLiteral("type"));
    slurLineType = s.attribute(QStringLiteral("line-type"));
    slurPlacement = s.attribute(QStringLiteral("placement"));
    slurX1 = s.attribute(QStringLiteral("relative-x"));
    // The second offset comes from the next slur element and is empty without one; type, line type
    // and placement come from the first slur alone.
    slurX2 = HoleAttributText(s.nextSiblingElement(QStringLiteral("slur")),
                              QStringLiteral("relative-x"));
    return !slurValue.isEmpty();
}

bool TXmlScore::getBeam(const QDomElement &noteNode, QString &beamValue)
{
    QDomElement b = firstChild(noteNode, QStringLiteral("beam"));
    if (b.isNull())
        return false;
    beamValue = b.text().trimmed();
    return true;
}

bool TXmlScore::getNIole(const QDomElement &noteNode, TXMLTupletType &tuplet)
{
    tuplet = TXMLTupletType{};
    QDomElement tm = firstChild(noteNode, QStringLiteral("time-modification"));
    QDomElement an = firstChild(tm, QStringLiteral("actual-notes"));
    QDomElement nn = firstChild(tm, QStringLiteral("normal-notes"));
    // Both numbers are required for a tuplet; a triplet has 3 actual and 2 normal notes.
    if (tm.isNull() || an.isNull() || nn.isNull())
        return false;
    tuplet.actualnotes = xmlZahl(an.text());
    tuplet.normalnotes = xmlZahl(nn.text());
    QDomElement notations = firstChild(noteNode, QStringLiteral("notations"));
    // A note with the ratio but no notations lies inside the tuplet: it takes part in the timing
    // and draws nothing.
    if (notations.isNull()) {
        tuplet.typ = tpMiddle;
        tuplet.placement = Above;
        tuplet.bracket = false;
        tuplet.sichtbar = false;
        return true;
    }
    QDomElement t = notations.firstChildElement(QStringLiteral("tuplet"));
    // Notations without a tuplet element still belong to a tuplet, so the result is true and all
    // but the two numbers keep their defaults.
    if (t.isNull())
        return true;
    tuplet.bracket = t.attribute(QStringLiteral("bracket")).toLower() == QLatin1String("yes");
    const QString type = t.attribute(QStringLiteral("type")).toLower();
    if (type == QLatin1String("start"))
        tuplet.typ = tpStart;
    else if (type == QLatin1String("stop"))
        tuplet.typ = tpStop;
    else if (!type.isEmpty())
        return true;
    if (!type.isEmpty()) {
        const QString pl = t.attribute(QStringLiteral("placement"));
        tuplet.placement = pl == QLatin1String("below") ? Below : Above;
    }
    return true;
}

void TXmlScore::getNotations(const QDomElement &NoteNode, bool &BreathMark, bool &HochKomma,
                             TFermate &Fermate)
{
    BreathMark = false;
    HochKomma = false;
    Fermate = TFermate{};
    QDomElement n = firstChild(NoteNode, QStringLiteral("notations"));
    if (n.isNull())
        return;
    for (QDomElement l = n.firstChildElement(QStringLiteral("level")); !l.isNull();
         l = l.nextSiblingElement(QStringLiteral("level")))
        if (l.attribute(QStringLiteral("parentheses")) == QLatin1String("yes"))
            Fermate.add(fmKlammer);
    int k = 0;
    // At most two fermatas are read, enough for one above and one below; without an inverted type
    // a fermata counts as above.
    for (QDomElement f = n.firstChildElement(QStringLiteral("fermata")); !f.isNull() && k < 2;
         f = f.nextSiblingElement(QStringLiteral("fermata")), ++k)
        Fermate.add(f.attribute(QStringLiteral("type")) == QLatin1String("inverted") ? fmUnten
                                                                                     : fmOben);
    // A note may have several articulations elements, so all are searched; a breath mark and a
    // caesura lead to the same flag.
    for (QDomElement a = n.firstChildElement(QStringLiteral("articulations")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("articulations")))
        if (hasChild(a, QStringLiteral("breath-mark")) || hasChild(a, QStringLiteral("caesura")))
            BreathMark = true;
    for (QDomElement o = n.firstChildElement(QStringLiteral("other-notation")); !o.isNull();
         o = o.nextSiblingElement(QStringLiteral("other-notation")))
        if (o.text() == QLatin1String("Hoch-Komma"))
            HochKomma = true;
}

namespace {
// Nr 1 is the match closest before the note. The search ends at the preceding note, so a direction
// belongs only to the note that follows it: for direction A, direction B, note, Nr 1 gives B, Nr 2
// gives A and Nr 3 nothing.
QDomElement searchBackwards(const QDomElement &noteNode, int Nr, const QString &name)
{
    if (noteNode.isNull() || Nr < 1)
        return {};
    int n = 0;
    for (QDomElement e = noteNode.previousSiblingElement(); !e.isNull();
         e = e.previousSiblingElement()) {
        if (e.tagName() == QLatin1String("note"))
            break;
        if (e.tagName() == name && ++n == Nr)
            return e;
    }
    return {};
}
} // namespace

QDomElement TXmlScore::getDirection(const QDomElement &noteNode, int Nr)
{
    return searchBackwards(noteNode, Nr, QStringLiteral("direction"));
}

QDomElement TXmlScore::getDirective(const QDomElement &noteNode, int Nr)
{
    return searchBackwards(noteNode, Nr, QStringLiteral("directive"));
}

bool TXmlScore::getMetronome(const QDomElement &metronomeNode, TXMLMetronomeType &m)
{
    m = TXMLMetronomeType{};
    if (metronomeNode.isNull())
        return false;
    m.parentheses = metronomeNode.attribute(QStringLiteral("parentheses")) == QLatin1String("yes");
    QDomElement bu = metronomeNode.firstChildElement(QStringLiteral("beat-unit"));
    // A metronome element without a beat unit still counts as present; only parentheses is filled
    // then.
    if (bu.isNull())
        return true;
    m.beatUnit = bu.text().trimmed();
    // Order matters here: dots belong to the beat unit before them, and the first per-minute or
    // second beat-unit decides between a tempo number and an equation of two note values. A
    // quarter, a dot and a half give one dot for the first unit and none for the second.
    for (QDomElement e = bu.nextSiblingElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString t = e.tagName();
        if (t == QLatin1String("beat-unit-dot"))
            ++m.beatUnitDotCount;
        else if (t == QLatin1String("per-minute")) {
            m.perMinute = e.text().trimmed();
            break;
        } else if (t == QLatin1String("beat-unit")) {
            m.beatUnit2 = e.text().trimmed();
            for (QDomElement d = e.nextSiblingElement();
                 !d.isNull() && d.tagName() == QLatin1String("beat-unit-dot");
                 d = d.nextSiblingElement())
                ++m.beatUnit2DotCount;
            break;
        } else
            break;
    }
    return true;
}

// Adds up the durations for each voice and takes the longest voice as the measure length,
// converted to ticks. Voices outside 0 to 4 are ignored, and a measure without countable notes
// gives 0.
int32_t TXmlScore::ErmittleTaktLaenge(const QDomElement &measureNode,
                                      int32_t AktDivsPerQuarter) const
{
    std::array<int64_t, 5> sum{};
    bool any = false;
    for (QDomElement n = firstChild(measureNode, QStringLiteral("note")); !n.isNull();
         n = n.nextSiblingElement(QStringLiteral("note"))) {
        // Chord notes sound together with the note before them, so counting them would lengthen
        // the voice.
        if (isChord(n))
            continue;
        int32_t v = getVoice(n);
        if (v < 0 || v > 4)
            continue;
        sum[std::size_t(v)] += getDuration(n);
        any = true;
    }
    if (!any)
        return 0;
    int64_t m = *std::max_element(sum.begin(), sum.end());
    int64_t divs = AktDivsPerQuarter <= 0 ? 1 : AktDivsPerQuarter;
    // Multiplies before dividing to keep fractions of a whole note. With 2 divisions per quarter,
    // three quarters sum to 6, and 6 * TicksGanzeNote / 8 is three quarters of a whole note.
    int64_t r = m * TicksGanzeNote / (4 * divs);
    // Extreme durations in a file can exceed 32 bits, so the result is limited before it is
    // narrowed.
    return int32_t(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}
