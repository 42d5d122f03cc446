#include "core/template_assignment.h"

#include "core/parameter_tokenizer.h"
#include "core/string_routines.h"
#include "core/vesk_ini.h"

void TVorlagenZuordnungVor::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        Data.removeAt(Index);
}

void TVorlagenZuordnungVor::HoleItem(int Index, TVorlagenZuordnungItem &Item) const
{
    // Cleared first, so an index out of range yields zeros and HoleBibNr then answers 0.
    Item.fill(0);
    if (Index < 0 || Index >= Count())
        return;
    TExtractParameter p(Data[Index]);
    for (int k = 1; k <= 10; ++k)
        Item[size_t(k)] = p.ExtractNextParameterIntegerKA();
}

QString TVorlagenZuordnung::ItemToLine(const TVorlagenZuordnungItem &Item)
{
    // The comma after the tenth number is needed, because IniString2Item drops whatever follows
    // the last comma.
    QString line;
    for (int k = 1; k <= 10; ++k)
        line += QString::number(Item[size_t(k)]) + u',';
    return line;
}

void TVorlagenZuordnungVor::SetzeItem(int Index, const TVorlagenZuordnungItem &Item)
{
    if (Index >= 0 && Index < Count())
        Data[Index] = TVorlagenZuordnung::ItemToLine(Item);
}

void TVorlagenZuordnungVor::AddItem(const TVorlagenZuordnungItem &Item)
{
    const int i = SucheBibNr(Item[1]);
    if (i >= 0)
        Data[i] = TVorlagenZuordnung::ItemToLine(Item);
    else
        Data.append(TVorlagenZuordnung::ItemToLine(Item));
}

int TVorlagenZuordnungVor::SucheBibNr(int32_t BibNr) const
{
    for (int i = 0; i < Count(); ++i)
        if (HoleBibNr(i) == BibNr)
            return i;
    return -1;
}

int32_t TVorlagenZuordnungVor::HoleBibNr(int Index) const
{
    TVorlagenZuordnungItem item;
    HoleItem(Index, item);
    return item[1];
}

uint8_t TVorlagenZuordnung::HoleVorlageNummer(int Index, int k) const
{
    // k is a slot of the item, not a target: the template of target 1 is at k = 2.
    TVorlagenZuordnungItem item;
    HoleItem(Index, item);
    return k >= 1 && k <= 10 ? uint8_t(item[size_t(k)]) : 0;
}

void TVorlagenZuordnung::Setze(int Index, int k, int32_t Nr)
{
    if (k < 1 || k > 10)
        return;
    TVorlagenZuordnungItem item;
    // With an index out of range this reads zeros and SetzeItem then ignores the write, so nothing
    // changes.
    HoleItem(Index, item);
    item[size_t(k)] = Nr;
    SetzeItem(Index, item);
}

// Slots sit one above their target: a 0 in slot 7 belongs to target 6 and becomes
// kVorlageZielStandard[6], which is 7. Slot 1 is left alone.
void TVorlagenZuordnung::KorrigierenItem(TVorlagenZuordnungItem &Item)
{
    Item[0] = 0;
    for (int ziel = 1; ziel <= 9; ++ziel)
        if (Item[size_t(ziel + 1)] <= 0)
            Item[size_t(ziel + 1)] = kVorlageZielStandard[size_t(ziel)];
}

void TVorlagenZuordnung::IniString2Item(const QString &S, TVorlagenZuordnungItem &Item)
{
    // "12,3,300," gives slot 1 = 12, slot 2 = 3 and slot 3 = 1, since 300 does not fit a template
    // number. Slots 4 to 10 stay 0 until KorrigierenItem gives them their defaults.
    Item.fill(0);
    qsizetype from = 0;
    for (int i = 1; i <= 10; ++i) {
        const qsizetype comma = S.indexOf(u',', from);
        if (comma < 0)
            break; // text after the last ',' does not count
        int32_t v = StrToIntTrim(QStringView(S).sliced(from, comma - from));
        if (i > 1 && (v < 0 || v > 255))
            v = 1;
        Item[size_t(i)] = v;
        from = comma + 1;
    }
    KorrigierenItem(Item);
}

void TVorlagenZuordnung::AddIniString(const QString &S, int32_t DefBibNr)
{
    TVorlagenZuordnungItem item;
    IniString2Item(S, item);
    // A nonzero DefBibNr overrides the number in the string; 0 keeps it.
    if (DefBibNr != 0)
        item[1] = DefBibNr;
    AddItem(item);
}

void TVorlagenZuordnung::AddBibNr(int32_t BibNr)
{
    TVorlagenZuordnungItem item{};
    item[1] = BibNr;
    KorrigierenItem(item);
    AddItem(item);
}

QString TVorlagenZuordnung::GetIniString(int Nr) const
{
    TVorlagenZuordnungItem item;
    HoleItem(Nr, item);
    return ItemToLine(item);
}

QString TVorlagenZuordnung::HoleSpecialString(const QString &InfName)
{
    const auto ini = CreateVeskIni(InfName);
    ini->SetCurSubKey(QStringLiteral("Verschiedenes"));
    return ini->ReadString(QStringLiteral("Vorlagenzuordnung"), QString());
}

uint8_t TVorlagenZuordnung::VorlagenummerAnhand(int AnzZiel, int32_t BibNr)
{
    if (Data.isEmpty())
        Data.append(ItemToLine(TVorlagenZuordnungItem{}));
    int line = 0;
    for (int i = Count() - 1; i >= 1; --i)
        if (HoleBibNr(i) == BibNr) {
            line = i;
            break;
        }
    TVorlagenZuordnungItem item;
    HoleItem(line, item);
    KorrigierenItem(item);
    SetzeItem(line, item);
    return AnzZiel >= 1 && AnzZiel <= 9 ? uint8_t(item[size_t(AnzZiel + 1)]) : 0;
}
