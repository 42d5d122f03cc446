// The back and forward history of a text display.

#include "bibhandler/ui/display_history.h"

#include "bibhandler/handler/bib_handler.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"

#include <QBuffer>

#include <algorithm>

namespace {

std::shared_ptr<IWerkRepository> repository()
{
    return GlobalBibHandler ? GlobalBibHandler->WerkRepository() : nullptr;
}

// The factory NeuerBibStream wins when one is set, otherwise a TBibStream is made. Without a Bible
// handler the repository handed over is null.
std::shared_ptr<IBibStream> newStream(QIODevice *D, TReadWriteDirection Dir)
{
    if (NeuerBibStream)
        return NeuerBibStream(D, Dir, repository());
    return std::make_shared<TBibStream>(D, repository(), Dir);
}

} // namespace

TZurueckVorAnzeige::TZurueckVorAnzeige(QWidget *AOwner) : TMoveTextAnzeige(AOwner)
{
    ZurueckVor.ZVPosition = 0;
}

QByteArray TZurueckVorAnzeige::zustand() const
{
    QByteArray daten;
    QBuffer buf(&daten);
    buf.open(QIODevice::WriteOnly);
    {
        auto s = newStream(&buf, rwdWrite);
        // The qualified call bypasses this class's own Store, which would write the whole history
        // into each of its entries.
        TVorTextAnzeige::Store(*s);
    }
    return daten;
}

void TZurueckVorAnzeige::Bezeichnung(QString &S) const
{
    // The caption is the source of the result list, a bar, then the title of the current passage.
    // Without a list the part before the bar is empty, without a handler the part after it.
    S = (AO->ErgSL ? AO->ErgSL->GetQuelle() : QString()) + QLatin1Char('|');
    if (GlobalBibHandler) {
        const TStelle st = AO->goAkt.St;
        S += GlobalBibHandler->HoleTitelbezeichnung(st.U, st, false);
        LoescheFehler();
    }
}

void TZurueckVorAnzeige::ZVSpeichern()
{
    const QByteArray z = zustand();
    // A new entry cuts off everything forward of the current one. At position 1 of four entries, 2
    // and 3 go, the new state becomes entry 2 and the position moves to 2. In an empty history
    // nothing is cut and the position stays 0.
    ZVLoeschenAb(ZurueckVor.ZVPosition + 1);
    ZurueckVor.ZVSpeicher.push_back(z);
    ZurueckVor.ZVPosition = int32_t(ZurueckVor.ZVSpeicher.size()) - 1;
    QString b;
    Bezeichnung(b);
    ZurueckVor.ZVCaptions.append(b);
}

void TZurueckVorAnzeige::ZVUeberschreiben()
{
    const int p = ZurueckVor.ZVPosition;
    if (ZurueckVor.ZVSpeicher.empty() || p < 0 || p >= int(ZurueckVor.ZVSpeicher.size()))
        return;
    ZurueckVor.ZVSpeicher[size_t(p)] = zustand();
    QString b;
    Bezeichnung(b);
    if (p < ZurueckVor.ZVCaptions.size())
        ZurueckVor.ZVCaptions[p] = b;
}

void TZurueckVorAnzeige::ZVHolen(int Index)
{
    if (Index < 0 || Index >= int(ZurueckVor.ZVSpeicher.size()))
        return;
    // The entry being left is refreshed first, so coming back shows the display as it was on
    // leaving, not as it was when first saved.
    ZVUeberschreiben();
    QByteArray daten = ZurueckVor.ZVSpeicher[size_t(Index)];
    QBuffer buf(&daten);
    buf.open(QIODevice::ReadOnly);
    try {
        auto s = newStream(&buf, rwdRead);
        TVorTextAnzeige::Load(*s);
    } catch (const EReadError &) {
        SetzeFehler(19);
    }
    LoescheFehler();
    ZurueckVor.ZVPosition = Index;
    SetAllTo();
    UpdateAll();
}

void TZurueckVorAnzeige::ZVLoeschenAb(int Index)
{
    // States and captions are cut to the same length, because one index serves both; a negative
    // index empties them.
    Index = std::max(Index, 0);
    while (int(ZurueckVor.ZVSpeicher.size()) > Index)
        ZurueckVor.ZVSpeicher.pop_back();
    while (ZurueckVor.ZVCaptions.size() > Index)
        ZurueckVor.ZVCaptions.removeLast();
}

void TZurueckVorAnzeige::ZVZurueck()
{
    if (ZurueckVor.ZVPosition > 0)
        ZVHolen(ZurueckVor.ZVPosition - 1);
}

// Needs no check of its own: at the last entry the index is one too far and ZVHolen returns
// without a change.
void TZurueckVorAnzeige::ZVVor() { ZVHolen(ZurueckVor.ZVPosition + 1); }

bool TZurueckVorAnzeige::ZVEnabledZurueck() const { return ZurueckVor.ZVPosition > 0; }

bool TZurueckVorAnzeige::ZVEnabledVor() const
{
    // An empty history compares 0 with -1 and gives false.
    return ZurueckVor.ZVPosition < ZurueckVor.ZVCaptions.size() - 1;
}

bool TZurueckVorAnzeige::ZVEnabledListe() const { return !ZurueckVor.ZVCaptions.isEmpty(); }

void TZurueckVorAnzeige::Store(IBibStream &S) const
{
    TVorTextAnzeige::Store(S);
    S.WriteInt(ZurueckVor.ZVPosition);
    // The shorter of the two lists sets the count, so each caption written has its state.
    const int n = int(
        std::min<size_t>(ZurueckVor.ZVSpeicher.size(), size_t(ZurueckVor.ZVCaptions.size())));
    S.WriteInt(n);
    for (int i = 0; i < n; ++i) {
        S.WriteStringAlsShort(ZurueckVor.ZVCaptions[i]);
        const QByteArray &d = ZurueckVor.ZVSpeicher[size_t(i)];
        S.WriteInt(int32_t(d.size()));
        S.WriteB(d.constData(), int32_t(d.size()));
    }
}

void TZurueckVorAnzeige::Load(IBibStream &S)
{
    TVorTextAnzeige::Load(S);
    if (!S.CheckVersion(QStringLiteral("10.00.00.00")))
        return;
    const int32_t pos = S.ReadInt();
    const int32_t n = S.ReadInt();
    // A damaged count or size stops the history where the stream ends.
    for (int32_t i = 0; i < n && S.Restlaenge() > 0; ++i) {
        const QString caption = S.ReadStringAlsShort();
        const int32_t groesse = S.ReadInt();
        // The size is checked against the rest of the stream before memory is reserved for it;
        // entries read so far are kept.
        if (groesse < 0 || groesse > S.Restlaenge()) {
            SetzeFehler(17);
            break;
        }
        QByteArray d(groesse, Qt::Uninitialized);
        if (S.ReadB(d.data(), groesse) != groesse) {
            SetzeFehler(17);
            break;
        }
        ZurueckVor.ZVCaptions.append(caption);
        ZurueckVor.ZVSpeicher.push_back(d);
    }
    const int anzahl = int(ZurueckVor.ZVSpeicher.size());
    // The stored position is forced into the entries really read: 7 with three entries becomes 2.
    // The empty case is split off because std::clamp must not get an upper bound of -1.
    ZurueckVor.ZVPosition = anzahl == 0 ? 0 : std::clamp<int32_t>(pos, 0, anzahl - 1);
}
