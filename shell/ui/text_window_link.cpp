/*
 * Links the text displays to one main window by two routes. Messages pass through the function in
 * GlobalHauptfensterNachricht, which turns the integer parameter back into a pointer and calls the
 * matching WMUser_ method; services pass through a Host object published in GlobalTextDisplayHost.
 * Each route is installed only while its global is empty, so one installed earlier stays in force.
 * Both hold a reference to the main window, so TextfensterTrennen must run before that window is
 * destroyed.
 */
#include "shell/ui/text_window_link.h"

#include "bibhandler/ui/text_display_host.h"
#include "core/program_helpers.h"
#include "shell/ui/main_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class Host : public TextDisplayHost {
public:
    explicit Host(TMainForm &AMF) : MF(AMF) {}
    bool FkParallel(TVerweisInfo Info) override { return MF.FkParallel(Info); }
    bool FkSendAppInfo(TVerweisInfo &Info) override { return MF.FkSendAppInfo(Info); }
    bool FkTextinfo(TTextinfoParameter &Info) override { return MF.FkTextinfo(Info); }
    void FkAddVerlauf(const std::shared_ptr<IErgebnis> &Erg) override { MF.FkAddVerlauf(Erg); }
    bool IstAktivesMdiKind(const QWidget *Form) override
    {
        QMdiArea *a = MF.M ? MF.M->MdiArea : nullptr;
        QMdiSubWindow *s = a ? a->activeSubWindow() : nullptr;
        // Accepts the active subwindow itself or a widget inside it; MF.M also counts, but only
        // while some subwindow is active.
        return s && Form && (s == Form || s->isAncestorOf(Form) || Form == MF.M);
    }
    TMainForm &MF;
};

std::unique_ptr<Host> GHost;
TMainForm *linkedForm = nullptr;

intptr_t sendMessage(TMainForm &MF, uint16_t Msg, uint16_t WParam, intptr_t LParam)
{
    TVollMainForm *m = MF.M;
    if (!m)
        return 0;
    auto erg = [LParam]() -> IErgebnisPtr * { return reinterpret_cast<IErgebnisPtr *>(LParam); };
    switch (Msg) {
    case WMUSER_LIST2PARANZEIGE:
        if (LParam)
            m->WMUser_List2ParAnzeige(*erg());
        return 1;
    case WMUSER_LIST2ANMANZEIGE:
        if (LParam)
            m->WMUser_List2AnmAnzeige(*erg());
        return 1;
    case WMUSER_SYNCRONIZE:
        m->WMUser_Syncronize(WParam, reinterpret_cast<QWidget *>(LParam));
        return 1;
    case WMUSER_REPAINTANZEIGEN:
        m->WMUser_RepaintAnzeigen();
        return 1;
    case WMUSER_DIAGRAMM:
        if (LParam)
            m->WMUser_Diagramm(*erg());
        return 1;
    case WMUSER_FILEOPEN:
        if (LParam)
            m->WMUser_FileOpen(*reinterpret_cast<const QString *>(LParam));
        return 1;
    case WMUSER_LIST2INTTEXTV:
        if (LParam)
            m->WMUser_List2IntTextv(*erg(), WParam);
        return 1;
    case WMUSER_LIST2EXTTEXTV:
        if (LParam)
            m->WMUser_List2ExtTextv(*erg(), WParam);
        return 1;
    default:
        return 0;
    }
}

} // namespace

void TextfensterVerbinden(TMainForm &MF)
{
    if (!GlobalHauptfensterNachricht) {
        GlobalHauptfensterNachricht = [&MF](uint16_t Msg, uint16_t WParam, intptr_t LParam) {
            return sendMessage(MF, Msg, WParam, LParam);
        };
        linkedForm = &MF;
    }
    if (!GlobalTextDisplayHost) {
        GHost = std::make_unique<Host>(MF);
        GlobalTextDisplayHost = GHost.get();
    }
}

void TextfensterTrennen(TMainForm &MF)
{
    if (linkedForm == &MF) {
        GlobalHauptfensterNachricht = nullptr;
        linkedForm = nullptr;
    }
    if (GHost && &GHost->MF == &MF) {
        // Cleared before the host is deleted, so the global never dangles; a host that someone
        // else has put there since is left alone.
        if (GlobalTextDisplayHost == GHost.get())
            GlobalTextDisplayHost = nullptr;
        GHost.reset();
    }
}
