// The peer's side of the side-by-side run: the Sword library's King James
// module, through its public interface only. SWORD_PATH names the private
// copy of the module folder. Usage: bench_peer_sword <mode>, mode one of
// open, search, parse, read, scan; results go to stdout as "name value"
// lines (times in ns).

#include "bench/peer/peer_common.h"

#include <listkey.h>
#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <cstring>
#include <memory>

namespace {

constexpr const char *kModul = "engKJV2006eb";
constexpr int kLucene = -4;

int fehler(const char *text)
{
    std::fprintf(stderr, "bench_peer_sword: %s\n", text);
    return 1;
}

int oeffnen()
{
    const double t0 = peer::jetztNs();
    sword::SWMgr mgr;
    sword::SWModule *mod = mgr.getModule(kModul);
    if (!mod)
        return fehler("module not found");
    mod->setKey("Gen 1:1");
    const size_t n = std::strlen(mod->getRawEntry());
    peer::ausgabe("open", peer::jetztNs() - t0);
    return n > 0 ? 0 : fehler("Gen 1:1 is empty");
}

int suchen()
{
    sword::SWMgr mgr;
    sword::SWModule *mod = mgr.getModule(kModul);
    if (!mod)
        return fehler("module not found");
    bool unterstuetzt = false;
    mod->search("love", kLucene, 0, nullptr, &unterstuetzt);
    if (!unterstuetzt)
        return fehler("no search index (run mkfastmod first)");
    for (const std::string &a : peer::kAnfragen) {
        int treffer = 0;
        const double t = peer::messe([&]() {
            sword::ListKey &r = mod->search(a.c_str(), kLucene, 0);
            treffer = r.getCount();
        });
        peer::ausgabe("search:" + a, t);
        peer::ausgabe("hits:" + a, treffer);
    }
    return 0;
}

int zerlegen()
{
    sword::VerseKey vk;
    int bereiche = 0;
    const double t = peer::messe(
        [&]() {
            sword::ListKey l = vk.parseVerseList(peer::kAngabePeer, "Gen 1:1", true);
            bereiche = l.getCount();
        },
        1000, 2e8);
    peer::ausgabe("parse", t);
    peer::ausgabe("ranges", bereiche);
    return bereiche == 3 ? 0 : fehler("the references did not give three ranges");
}

// Every verse in order as plain text, from the top of the module, twice:
// the first round warms the caches, the second is the figure.
int lesen()
{
    sword::SWMgr mgr(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
    sword::SWModule *mod = mgr.getModule(kModul);
    if (!mod)
        return fehler("module not found");
    for (int runde = 0; runde < 2; ++runde) {
        const double t0 = peer::jetztNs();
        int64_t verse = 0, bytes = 0;
        for (mod->setPosition(sword::TOP); !mod->popError(); mod->increment()) {
            const sword::SWBuf text = mod->renderText();
            bytes += int64_t(text.length());
            ++verse;
        }
        if (runde == 1) {
            peer::ausgabe("read", peer::jetztNs() - t0);
            peer::ausgabe("verses", double(verse));
            peer::ausgabe("bytes", double(bytes));
        }
    }
    return 0;
}

// The whole-word counts over the verse text without markup.
int scannen()
{
    sword::SWMgr mgr;
    sword::SWModule *mod = mgr.getModule(kModul);
    if (!mod)
        return fehler("module not found");
    peer::WortScan scan;
    for (mod->setPosition(sword::TOP); !mod->popError(); mod->increment()) {
        const char *text = mod->stripText();
        scan.vers(text, std::strlen(text));
    }
    scan.ausgeben();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string modus = argc > 1 ? argv[1] : "";
    if (modus == "open")
        return oeffnen();
    if (modus == "search")
        return suchen();
    if (modus == "parse")
        return zerlegen();
    if (modus == "read")
        return lesen();
    if (modus == "scan")
        return scannen();
    return fehler("usage: bench_peer_sword open|search|parse|read|scan");
}
