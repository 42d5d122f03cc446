/*
 * Keeps the settings of one song in a section of an INI file named by its song number, and
 * converts between the stored text and TLiedStueck. Song number and verse count must be set first;
 * InitStueck then fills in defaults, IniRead lays the stored values over them, and IniWrite puts
 * the state back. Verses are switched by rows of "+" and "-" counted from 1, and additional verses
 * are stored in numbered pieces. AnzahlZusatzstrophenRead links reading and writing: it tells
 * IniWrite how many old verses may have to be removed.
 */
#include "songs/view/song_settings.h"

#include "core/code_pages.h"
#include "core/parameter_tokenizer.h"
#include "core/program_state.h"

namespace {

// Stands for a line break in stored text, so that a value stays on one line of the file.
constexpr char kZeilenumbruch = '\x1D';

bool programmSchalter(TKfgBooleans b) { return GlobalState.FKfg && GlobalState.FKfg->GetBool(b); }

TDimensions programmLiedlayout()
{
    if (GlobalState.FKfg)
        return GlobalState.FKfg->KfgLied.DaDimensions;
    TDimensions d;
    d.InitDimensions(false);
    return d;
}

std::string kurz(const std::string &s) { return s.substr(0, 255); }

// A text field of "Stueck": quotes doubled, so that the tokenizer gives the
// text back whole.
QString feld(const std::string &s)
{
    // Example: a"b is stored as "a""b". The line breaks are encoded first, so the field contains
    // none.
    QString t = ansiToUnicode(QByteArray::fromStdString(ZeilenumbruecheKodieren(s)));
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

std::string ansi(const QString &s) { return unicodeToAnsi(s).toStdString(); }

void schalterLesen(TVeskIni &ini, const QString &key, TLiedStrophenSchalter &s)
{
    // The present value is the default, so a missing key changes nothing. A shorter stored text
    // overwrites only the front: "+-" over a fill of "+" sets Laenge to 2 and leaves "+" in the
    // places behind.
    const std::string wert = ansi(
        ini.ReadString(key, ansiToUnicode(QByteArray::fromStdString(s.Text()))));
    const std::size_t n = std::min<std::size_t>(wert.size(), s.Zeichen.size());
    for (std::size_t i = 0; i < n; ++i)
        s.Zeichen[i] = wert[i];
    s.Laenge = uint8_t(n);
}

} // namespace

char TLiedStrophenSchalter::At(int i) const
{
    // The limit is the array and not Laenge, so a position behind Laenge answers with the fill
    // from InitStueck. Positions outside the array give a zero character, which counts as neither
    // on nor off.
    return i >= 1 && i <= int(Zeichen.size()) ? Zeichen[std::size_t(i - 1)] : '\0';
}

void TLiedStrophenSchalter::Set(int i, char c)
{
    // Positions outside the array are ignored. Laenge does not change; Verlaengern raises it.
    if (i >= 1 && i <= int(Zeichen.size()))
        Zeichen[std::size_t(i - 1)] = c;
}

bool TLiedStrophenSchalter::Enthaelt(char c) const { return Text().find(c) != std::string::npos; }

std::string ZeilenumbruecheKodieren(const std::string &Text)
{
    std::string r;
    r.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        // "\r\n" counts as one break, and a lone "\r" or "\n" is also one, so "a\r\nb" becomes
        // three characters.
        if (c == '\r') {
            if (i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
            r += kZeilenumbruch;
        } else if (c == '\n') {
            r += kZeilenumbruch;
        } else {
            r += c;
        }
    }
    return r;
}

std::string ZeilenumbruecheDekodieren(const std::string &Text)
{
    std::string r;
    r.reserve(Text.size());
    for (char c : Text) {
        // Each mark becomes "\r\n", so a text entered with bare "\n" comes back with "\r\n".
        if (c == kZeilenumbruch)
            r += "\r\n";
        else
            r += c;
    }
    return r;
}

QString ZusatzStropheSchluessel(int v, int c)
{
    // Verse 3, piece 12 gives "ZS_03_12". Two digits are the minimum width; larger numbers simply
    // get longer.
    return QStringLiteral("ZS_%1_%2")
        .arg(v, 2, 10, QLatin1Char('0'))
        .arg(c, 2, 10, QLatin1Char('0'));
}

TLiedEditIni::TLiedEditIni(const QString &FileName) : TVeskIni(FileName), Dateiname(FileName) {}

TLiedEditIni::~TLiedEditIni() { ZusatzStrophenClear(); }

void TLiedEditIni::SetStueckAsEin(bool Value)
{
    // Entry 2 of LiedSchrift holds the switch for the chords; IniRead and IniWrite use the same
    // field for the value inside "Stueck".
    FStueck.DaDimensions.LiedSchrift[2].SollEin = Value;
}

bool TLiedEditIni::GetStueckAsEin() const { return FStueck.DaDimensions.LiedSchrift[2].SollEin; }

void TLiedEditIni::SetAsEigene(const std::string &Value) { FStueck.AsEigene = kurz(Value); }

void TLiedEditIni::SetAndereMel(const std::string &Value) { FStueck.AndereMel = kurz(Value); }

void TLiedEditIni::InitStueck()
{
    FStueck = TLiedStueck();
    const char vorgabe = programmSchalter(kbLiedAllgStdAlleStrophen) ? '+' : '-';
    FStueck.StrIn.Zeichen.fill(vorgabe);
    FStueck.StrNach.Zeichen.fill('-');
    // Laenge is a single byte, so the verse count is limited: 300 becomes 255 instead of wrapping
    // to 44.
    const uint8_t n = uint8_t(std::clamp(FVersanzahl, 0, 255));
    FStueck.StrIn.Laenge = n;
    FStueck.StrNach.Laenge = n;
    // The first verse is on between the staves even when the program's default leaves the verses
    // off.
    FStueck.StrIn.Set(1, '+');
    FStueck.DaDimensions = programmLiedlayout();
}

void TLiedEditIni::IniRead()
{
    // Works on a copy of the defaults, so fields missing from the file keep what InitStueck gave
    // them.
    TLiedStueck s = FStueck;
    SetCurSubKey(FLiedNummer);
    const QString stueck = ReadString(QStringLiteral("Stueck"), QString());
    bool akkordEin = false;
    int32_t region = 0;
    if (!stueck.isEmpty()) {
        // The fields have no names, so they must be read in exactly the order in which IniWrite
        // puts them out.
        TExtractParameter p(stueck);
        s.AndereMel = kurz(ZeilenumbruecheDekodieren(ansi(p.ExtractNextParameterStringKA())));
        s.NoTransp = p.ExtractNextParameterIntegerKA();
        s.NoKB = p.ExtractNextParameterIntegerKA();
        akkordEin = p.ExtractNextParameterBooleanKA();
        s.AsTransp = p.ExtractNextParameterIntegerKA();
        s.AsKB = p.ExtractNextParameterIntegerKA();
        region = p.ExtractNextParameterIntegerKA();
        // A stored region 0 becomes 1. Without a "Stueck" entry, the region comes from the layout
        // instead.
        if (region == 0)
            region = 1;
        s.AsEigene = kurz(ZeilenumbruecheDekodieren(ansi(p.ExtractNextParameterStringKA())));
    }
    schalterLesen(*this, QStringLiteral("StrIn"), s.StrIn);
    schalterLesen(*this, QStringLiteral("StrNach"), s.StrNach);
    s.DaDimensions = programmLiedlayout();
    ReadDimension(s.DaDimensions);
    if (!stueck.isEmpty()) {
        // These two come last because DaDimensions has been replaced as a whole above; set
        // earlier, they would be lost.
        s.DaDimensions.LiedSchrift[2].SollEin = akkordEin;
        s.DaDimensions.AkkordRegion = region;
    }
    FStueck = s;

    // A verse ends at its first missing piece; the verses end at the first
    // verse number without any piece. Short verses are kept.
    ZusatzStrophenClear();
    for (int v = 1;; ++v) {
        std::string text;
        bool da = false;
        for (int c = 1; c <= kZusatzStrophenStuecke; ++c) {
            const std::string wert = ansi(ReadString(ZusatzStropheSchluessel(v, c), QString()));
            if (wert.empty())
                break;
            da = true;
            // Removes the quotes IniWrite puts around each piece. A stored pair of quotes is an
            // empty piece, yet it marks the verse as present.
            if (wert.size() >= 2)
                text += wert.substr(1, wert.size() - 2);
        }
        if (!da)
            break;
        text = ZeilenumbruecheDekodieren(text);
        // Cut after decoding, because each line break has grown from one character to two.
        FZusatzStrophen.push_back(text.substr(0, kZusatzStropheGroesse - 1));
    }
    AnzahlZusatzstrophenRead = int32_t(FZusatzStrophen.size());
}

void TLiedEditIni::IniWrite()
{
    // Without the song's key every write would land in whatever section is
    // current, which may be another song's.
    if (FLiedNummer.isEmpty())
        return;
    SetCurSubKey(FLiedNummer);
    // This setting governs the song's own values only; the additional verses below are written
    // either way.
    if (programmSchalter(kbLiedAllgSaveStueck)) {
        const TDimensions &d = FStueck.DaDimensions;
        WriteString(QStringLiteral("Stueck"), feld(FStueck.AndereMel)
                                                  + QStringLiteral(",%1,%2,%3,%4,%5,%6,")
                                                        .arg(FStueck.NoTransp)
                                                        .arg(FStueck.NoKB)
                                                        .arg(GetStueckAsEin() ? 1 : 0)
                                                        .arg(FStueck.AsTransp)
                                                        .arg(FStueck.AsKB)
                                                        .arg(d.AkkordRegion)
                                                  + feld(FStueck.AsEigene));
        WriteString(QStringLiteral("StrIn"),
                    ansiToUnicode(QByteArray::fromStdString(FStueck.StrIn.Text())));
        WriteString(QStringLiteral("StrNach"),
                    ansiToUnicode(QByteArray::fromStdString(FStueck.StrNach.Text())));
        WriteDimension(d);
    }
    const int n = int(FZusatzStrophen.size());
    for (int v = 1; v <= n; ++v) {
        const std::string text = ZeilenumbruecheKodieren(FZusatzStrophen[std::size_t(v - 1)]);
        for (int c = 1; c <= kZusatzStrophenStuecke; ++c) {
            // Piece c begins at (c - 1) times the piece length: the first at 0, the second one
            // length further on. Behind the end of the text the piece is empty and its key is
            // deleted, so a shortened verse keeps no old tail.
            const std::size_t ab = std::size_t(c - 1) * kZusatzStrophenStueckLaenge;
            const std::string stueck = ab < text.size()
                                           ? text.substr(ab, kZusatzStrophenStueckLaenge)
                                           : std::string();
            // An empty verse keeps its first piece, so that it does not end
            // the verses after it.
            if (!stueck.empty() || (c == 1 && text.empty()))
                WriteString(ZusatzStropheSchluessel(v, c),
                            QLatin1Char('"') + ansiToUnicode(QByteArray::fromStdString(stueck))
                                + QLatin1Char('"'));
            else
                DeleteValue(ZusatzStropheSchluessel(v, c));
        }
    }
    // Removes verses that no longer exist, plus one number beyond the last one read: after reading
    // 5 and keeping 3, it clears 4, 5 and 6. IniRead stops at the first verse without a piece, so
    // the number after the last verse must be free.
    for (int v = n + 1; v <= AnzahlZusatzstrophenRead + 1; ++v)
        for (int c = 1; c <= kZusatzStrophenStuecke; ++c)
            DeleteValue(ZusatzStropheSchluessel(v, c));
    // The file now holds n verses, and the next IniWrite clears from there.
    AnzahlZusatzstrophenRead = n;
    FlushFile();
}

void TLiedEditIni::SetzeStrNach(int AStrophe, bool AEin)
{
    FStueck.StrNach.Set(AStrophe, AEin ? '+' : '-');
}

void TLiedEditIni::SetzeStrIn(int AStrophe, bool AEin)
{
    FStueck.StrIn.Set(AStrophe, AEin ? '+' : '-');
}

void TLiedEditIni::Verlaengern(int AStrophen)
{
    // Only lengthens, never shortens. New positions are set to "-" explicitly, because the array
    // may still hold a "+" from the fill there. The limit of 255 keeps the one-byte length from
    // wrapping, which would make the loop endless.
    for (TLiedStrophenSchalter *s : {&FStueck.StrIn, &FStueck.StrNach})
        while (s->Laenge < std::min(AStrophen, 255)) {
            s->Laenge = uint8_t(s->Laenge + 1);
            s->Set(s->Laenge, '-');
        }
}

void TLiedEditIni::StrophenNurNachNoten()
{
    FStueck.StrIn.Zeichen.fill('-');
    FStueck.StrIn.Laenge = uint8_t('-');
    if (!FStueck.StrNach.Enthaelt('+')) {
        FStueck.StrNach.Zeichen.fill('+');
        FStueck.StrNach.Laenge = uint8_t('+');
    }
}

// A replaceable factory: TLiedReadView calls it in its constructor and knows only the interface,
// so another implementation has to be assigned before a view is created.
std::function<std::shared_ptr<ILiedEditIni>(const QString &FileName)> CreateLiedEditIni =
    [](const QString &FileName) -> std::shared_ptr<ILiedEditIni> {
    return std::make_shared<TLiedEditIni>(FileName);
};
