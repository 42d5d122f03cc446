/*
 * Collects what the ".inf" files of the loaded works and of the interface-language component say
 * and shows it as tabs with HTML text and a picture. TPrgInfo finds the files once, when it is
 * built, and keeps one entry per tab; the free functions turn a file into lines, keys and HTML.
 * SetTab then fills the Akt fields for one tab, reading its file again, and TPrgInfoDlg::ZeigeTab
 * copies these fields into the widgets. The tab bar's index is the index in TabInfoList, with the
 * overview at 0, so both must keep the same order.
 */
#include "settings/ui/program_information.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/language.h"
#include "settings/ui/language_text.h"
#include "core/program_state.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/file_access.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Longer values are cut here; shorter ones are taken whole, as mid stops at the end of the line.
constexpr int kSchluesselLaenge = 255;
const QString kFett = QStringLiteral("$F:");

// Gives the resolved name of an existing regular file, otherwise an empty string, also for a
// folder. The callers take the empty string as "nothing to read".
QString vorhandeneDatei(const QString &Name)
{
    if (Name.isEmpty())
        return {};
    const QString n = resolveFileName(Name);
    return QFileInfo(n).isFile() ? n : QString();
}

// Swaps the last ending for another one and leaves earlier dots alone: "a/b.c.inf" with ".bmp"
// becomes "a/b.c.bmp".
QString ohneEndung(const QString &Pfad, const QString &Endung)
{
    const QFileInfo fi(Pfad);
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + Endung;
}

} // namespace

QString InfTextZentriert(const QString &Text)
{
    // The prefix counts only at the very start of the text. The rest goes into the page unescaped,
    // so HTML written in the file takes effect.
    const QString t = Text.startsWith(kFett)
                          ? QStringLiteral("<b>") + Text.mid(kFett.size()) + QStringLiteral("</b>")
                          : Text;
    return QStringLiteral("<center>") + t + QStringLiteral("</center>");
}

// An ".inf" file is ANSI text unless a byte-order mark says otherwise.
QStringList InfZeilen(const QString &Datei)
{
    QFile f;
    if (!TextDateiLesenOeffnen(f, Datei))
        return {};
    // The bytes are collected completely before decoding, so neither the byte-order mark nor a
    // character is split at a block border.
    QByteArray daten;
    while (!f.atEnd()) {
        const QByteArray block = f.read(64 * 1024);
        // After a read error atEnd can stay false; the empty block ends the loop then, and what
        // was read so far is kept.
        if (block.isEmpty())
            break;
        daten += block;
    }
    return splitLines(decodeText(daten));
}

TInfSchluessel InfSchluesselLesen(const QStringList &Zeilen)
{
    TInfSchluessel s;
    for (const QString &z : Zeilen) {
        // The numbers 9 and 10 are the lengths of the keys in characters. The second key needs a
        // UTF-16 literal, because its first letter is not ASCII and would turn into two characters
        // if its UTF-8 bytes were read as Latin-1.
        if (z.startsWith(QLatin1String("Register=")))
            s.Register = z.mid(9, kSchluesselLaenge);
        else if (z.startsWith(QStringLiteral("Übersicht=")))
            s.Uebersicht = z.mid(10, kSchluesselLaenge);
    }
    return s;
}

QStringList InfDetailZeilen(const QStringList &Zeilen)
{
    QStringList r;
    for (qsizetype i = 1; i < Zeilen.size(); ++i) {
        const QString &z = Zeilen.at(i);
        // The length test comes first so that at(3) exists. A line such as "I01=Text" passes and
        // yields "Text"; the two characters after the "I" are not checked.
        if (z.size() <= 3 || z.at(0) != QLatin1Char('I') || z.at(3) != QLatin1Char('='))
            continue;
        const QString rest = z.mid(4);
        // An entry without text keeps its place as a non-breaking space, which shows as a blank
        // line.
        r << (rest.isEmpty() ? QStringLiteral("&nbsp;") : InfTextZentriert(rest));
    }
    return r;
}

// --- the data ----------------------------------------------------------------------------------

TPrgInfo::TPrgInfo()
{
    AnzahlUebersicht = 1;
    TBibHandler *h = GlobalBibHandler;
    // Without a handler only the overview tab exists; the return below then skips the language
    // component as well.
    AnzahlBibeln = h ? int32_t(h->AnzBib()) : 0;
    Uebersicht.clear();
    auto tab = std::make_unique<TTabInfo>();
    tab->TabBezeichnung = SprachtextOderVorgabe(3000019, QStringLiteral("Übersicht"));
    // Must be the first entry, because SetTab treats index 0 as the overview.
    TabInfoList.push_back(std::move(tab));
    if (!h)
        return;
    for (int u = 1; u <= AnzahlBibeln; ++u) {
        // Slots count from 1. A slot without a work passes an empty name, which infLesen ignores.
        IWerk *w = h->Get_Werk(uint8_t(u));
        infLesen(w ? w->DateiExtSuchen(QStringLiteral("inf")) : QString(), uint8_t(u));
    }
    LoescheFehler();
    Uebersicht << QStringLiteral("<hr width=\"100%\">");
    infLesen(SprachkomponenteInf(), 0);
    // SetTab splits off the last entry of the list. With this line that is a plain break and not
    // the text of the language component.
    Uebersicht << QStringLiteral("<br>");
}

// The first existing file of three places wins. If the language code were "De" and the folder
// "data", they would be data/XLgDe/XLgDe.inf, data/XLgDe.inf and data/KompLang/XLgDe/XLgDe.inf, in
// this order.
QString TPrgInfo::SprachkomponenteInf()
{
    const QString n = QStringLiteral("XLg") + TLowLang::Sprachkuerzel;
    const QString d = GlobalState.GetDataVerz();
    // With an empty folder name the paths below would begin with a slash and point to the root.
    if (d.isEmpty())
        return {};
    const QString datei = n + QStringLiteral(".inf");
    for (const QString &p :
         {d + QLatin1Char('/') + n + QLatin1Char('/') + datei, d + QLatin1Char('/') + datei,
          d + QStringLiteral("/KompLang/") + n + QLatin1Char('/') + datei}) {
        const QString gefunden = vorhandeneDatei(p);
        if (!gefunden.isEmpty())
            return gefunden;
    }
    return {};
}

void TPrgInfo::infLesen(const QString &Datei, uint8_t U)
{
    const QString datei = vorhandeneDatei(Datei);
    if (datei.isEmpty())
        return;
    const TInfSchluessel k = InfSchluesselLesen(InfZeilen(datei));
    // Both keys are needed. A file with just one of them adds neither a tab nor an overview text,
    // so the two stay in step.
    if (!k.Register.isEmpty() && !k.Uebersicht.isEmpty()) {
        auto tab = std::make_unique<TTabInfo>();
        tab->TabBezeichnung = k.Register;
        tab->Datei = datei;
        tab->U = U;
        TabInfoList.push_back(std::move(tab));
        Uebersicht << InfTextZentriert(k.Uebersicht);
        ++AnzahlEingebunden;
    }
    LoescheFehler();
}

void TPrgInfo::SetTab(int NewTab)
{
    // Cleared before the range test, so that an invalid index leaves empty results and not those
    // of the previous tab.
    AktTextHilfedatei.clear();
    AktInhalt.clear();
    AktImageFile.clear();
    if (NewTab < 0 || NewTab >= int(TabInfoList.size()))
        return;
    const TTabInfo &tab = *TabInfoList[size_t(NewTab)];
    // Slot 0 stands for "no work" and is not looked up. The help file carries the name of the
    // ".inf" file without folder and ending.
    if (tab.U != 0 && GlobalBibHandler && GlobalBibHandler->IstTis(tab.U, tisHilfeStd))
        AktTextHilfedatei = QFileInfo(tab.Datei).completeBaseName();
    AktInhalt << QString();
    if (NewTab == 0) {
        // The list is empty when there was no handler, and last() needs an entry.
        if (!Uebersicht.isEmpty()) {
            AktInhalt << Uebersicht.mid(0, Uebersicht.size() - 1);
            AktInhalt << QStringLiteral("<br>") << Uebersicht.last();
        }
    } else {
        // The file may have gone since the tabs were collected; the tab then shows the replacement
        // text below.
        const QString datei = vorhandeneDatei(tab.Datei);
        const QStringList details = datei.isEmpty() ? QStringList()
                                                    : InfDetailZeilen(InfZeilen(datei));
        LoescheFehler();
        AktInhalt << details;
        const bool etwas = !details.isEmpty();
        if (!etwas)
            AktInhalt << QStringLiteral("<br><center>Keine Informationen verfügbar</center>");
    }
    // The picture lies beside the ".inf" file under the same base name. The overview has no file
    // and takes the language component's picture, as does a tab whose own picture is missing.
    const QString bild = tab.Datei.isEmpty()
                             ? QString()
                             : vorhandeneDatei(ohneEndung(tab.Datei, QStringLiteral(".bmp")));
    if (!bild.isEmpty()) {
        AktImageFile = bild;
    } else {
        const QString sprache = GlobalState.folder(vt7XLangWork);
        AktImageFile = TLang::DateiSprachkomponentePSP(sprache, QString(), QStringLiteral(".bmp"),
                                                       TLowLang::Sprachkuerzel);
    }
}

// --- the dialog --------------------------------------------------------------------------------

TPrgInfoDlg::TPrgInfoDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("PrgInfoDlg"));
    HelpContext = 12016;
    setWindowTitle(QStringLiteral("Programminformationen"));
    // Built early, because the tab captions and the first page are taken from it further down.
    PrgInfo = std::make_unique<TPrgInfo>();

    auto *haupt = new QVBoxLayout(this);
    cxTabControl1 = new QTabBar(this);
    cxTabControl1->setObjectName(QStringLiteral("cxTabControl1"));
    cxTabControl1->setExpanding(false);
    haupt->addWidget(cxTabControl1);

    auto *mitte = new QHBoxLayout;
    haupt->addLayout(mitte, 1);
    auto *links = new QVBoxLayout;
    mitte->addLayout(links);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    // Pictures are stretched to the fixed 160 by 240 pixels, whatever their proportions.
    Image->setScaledContents(true);
    Image->setFixedSize(160, 240);
    links->addWidget(Image);
    auto *version = new QHBoxLayout;
    LabelVersionCaption = new QLabel(QStringLiteral("Version"), this);
    LabelVersionCaption->setObjectName(QStringLiteral("LabelVersionCaption"));
    // At most eight characters of the version are shown, and VersionKopieren copies this shortened
    // text.
    LabelVersion = new QLabel(GlobalState.ExeVersion.left(8), this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    version->addWidget(LabelVersionCaption);
    version->addWidget(LabelVersion);
    version->addStretch();
    links->addLayout(version);
    links->addStretch();
    // A QLabel has no signal for a double click, so eventFilter watches both labels.
    LabelVersionCaption->installEventFilter(this);
    LabelVersion->installEventFilter(this);

    HTMLViewer = new THTMLViewer(this);
    HTMLViewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HTMLViewer->setMinimumSize(420, 300);
    mitte->addWidget(HTMLViewer, 1);

    AcBKopieren = new QAction(QStringLiteral("&Kopieren"), this);
    AcBKopieren->setObjectName(QStringLiteral("AcBKopieren"));
    connect(AcBKopieren, &QAction::triggered, this, [this] {
        QString t = HTMLViewer->textCursor().selectedText();
        // selectedText separates paragraphs with U+2029, which plain text elsewhere does not treat
        // as a normal line end.
        t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (!t.isEmpty())
            QApplication::clipboard()->setText(t);
    });
    HTMLViewer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(HTMLViewer, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        QMenu menue(this);
        menue.addAction(AcBKopieren);
        menue.exec(HTMLViewer->mapToGlobal(P));
    });

    auto *knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    BitBtnTextHilfe = new QPushButton(QStringLiteral("Hilfe zum &Text"), this);
    BitBtnTextHilfe->setObjectName(QStringLiteral("BitBtnTextHilfe"));
    knoepfe->addWidget(BitBtnTextHilfe);
    knoepfe->addStretch();
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BitBtnHilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    knoepfe->addWidget(BitBtnOK);
    knoepfe->addWidget(BitBtnHilfe);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { Hilfe(); });
    connect(BitBtnTextHilfe, &QPushButton::clicked, this, [this] { BitBtnTextHilfeClick(); });

    LoadText();
    // After the language's font, which the viewer's pages do not follow.
    QFont schrift(QStringLiteral("Segoe UI"));
    schrift.setPointSize(10);
    HTMLViewer->document()->setDefaultFont(schrift);
    for (const auto &t : PrgInfo->TabInfoList)
        cxTabControl1->addTab(t->TabBezeichnung);
    cxTabControl1->setCurrentIndex(0);
    ZeigeTab(0);
    // Connected after the tabs were added, since the first addTab already reports a change of the
    // current tab; tab 0 is therefore shown by the explicit call above.
    connect(cxTabControl1, &QTabBar::currentChanged, this, [this](int N) {
        if (N >= 0)
            ZeigeTab(N);
    });
}

TPrgInfoDlg::~TPrgInfoDlg() = default;

void TPrgInfoDlg::ZeigeTab(int N)
{
    // Must come first: all that follows reads the Akt fields this call fills.
    PrgInfo->SetTab(N);
    QPixmap bild;
    if (!PrgInfo->AktImageFile.isEmpty())
        bild.load(resolveFileName(PrgInfo->AktImageFile));
    // A tab without a picture shows none rather than the last one.
    if (bild.isNull())
        Image->clear();
    else
        Image->setPixmap(bild);
    BitBtnTextHilfe->setVisible(!PrgInfo->AktTextHilfedatei.isEmpty());
    HTMLViewer->setHtml(PrgInfo->AktInhalt.join(QLatin1Char('\n')));
}

void TPrgInfoDlg::BitBtnTextHilfeClick()
{
    // The button is hidden without a help file, but the method is public and so tests again.
    if (GlobalFensterKomm && !PrgInfo->AktTextHilfedatei.isEmpty())
        GlobalFensterKomm->FkExterneHilfeAufrufen(PrgInfo->AktTextHilfedatei, QString());
}

void TPrgInfoDlg::VersionKopieren()
{
    QApplication::clipboard()->setText(QFileInfo(GlobalState.ExeDatei).fileName() + QLatin1Char(' ')
                                       + LabelVersion->text());
}

void TPrgInfoDlg::done(int r)
{
    // Both accept and reject lead here. The main window is told after the base class has finished
    // closing the dialog.
    TDialogForm::done(r);
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkSetVfgInAbhaengigVonBibelUndErweitert();
}

bool TPrgInfoDlg::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick
        && (Watched == LabelVersion || Watched == LabelVersionCaption)) {
        VersionKopieren();
        // The double click is used up here and does not reach the label.
        return true;
    }
    return TDialogForm::eventFilter(Watched, Event);
}
