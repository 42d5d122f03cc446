// The side-by-side run: the same operations on the same King James text
// through our engine and through the Sword library, each in processes of
// its own, in rounds that alternate which side goes first. Prints each
// side's median, the ratio peer/ours (median over the rounds, with its
// range), the hit counts against a whole-word scan, and the peak memory.
// Usage: bench_peer [--rounds N] [sample folder]; the sample folder
// defaults to VESK_SAMPLE_DIR (bash tools/make-sample.sh <build> <folder>).
// The peer works on a private copy of its module folder (/usr/share/sword,
// or SWORD_PATH), so its search index is built and removed there only.

#include "bench/peer/peer_common.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

// Starts each measured operation as a child process, reads its printed figures back through a
// pipe, and turns them into tables on stdout. starte yields one Lauf per process, main pairs the
// peer's with ours, and Reihe gathers the pairs of one operation over the rounds. A scratch folder
// holds the peer's module copy and each round's sample copy; it has to last until the final peer
// scan has run. Within a round the index build comes first, and the verdicts are worked out only
// after the last round.
extern char **environ;

namespace fs = std::filesystem;

namespace {

// What one child process left behind. The defaults stand for a run that never started, so an early
// return from starte reads as failed with no figures.
struct Lauf {
    bool ok = false;
    double wandNs = 0;    // the whole process
    double spitzeKiB = 0; // peak resident set
    // Keyed by the name the child printed, so a line "open 1500.000" gives werte["open"] = 1500.
    // Reading an absent name with [] yields 0, which Reihe::dazu then drops.
    std::map<std::string, double> werte;
};

// Runs a program with extra environment entries and collects its
// "name value" lines, its wall time and its peak memory.
Lauf starte(const std::vector<std::string> &argumente, const std::vector<std::string> &umgebung)
{
    Lauf l;
    int rohr[2];
    if (pipe(rohr) != 0)
        return l;
    posix_spawn_file_actions_t aktionen;
    // Only the child's stdout goes into the pipe; its stderr stays ours, so its error messages
    // still reach the terminal.
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    std::vector<char *> argv;
    for (const std::string &a : argumente)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = umgebung;
    for (char **e = environ; *e; ++e) {
        const std::string eintrag(*e);
        bool ersetzt = false;
        // Compares up to and including the "=", so an entry "HOME=/x" replaces the inherited HOME
        // but leaves a variable such as HOMEPAGE alone.
        for (const std::string &u : umgebung)
            ersetzt |= eintrag.compare(0, u.find('=') + 1, u, 0, u.find('=') + 1) == 0;
        if (!ersetzt)
            env.push_back(eintrag);
    }
    std::vector<char *> envp;
    // The pointers are taken only once env is complete, because a later push_back could move the
    // strings and leave them dangling.
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The wall time runs from before the spawn until wait4 has collected the child, so it includes
    // program start and exit.
    const double t0 = peer::jetztNs();
    const int r = posix_spawnp(&pid, argv[0], &aktionen, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&aktionen);
    // The parent must give up its write end, or the read loop below would never see the end of the
    // output.
    close(rohr[1]);
    if (r != 0) {
        close(rohr[0]);
        std::fprintf(stderr, "bench_peer: cannot start %s\n", argv[0]);
        return l;
    }
    std::string ausgabe;
    char puffer[4096];
    // The pipe is drained before waiting: a child that fills it blocks until someone reads, and
    // waiting first would then hang both sides.
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;)
        ausgabe.append(puffer, size_t(n));
    close(rohr[0]);
    int status = 0;
    rusage nutzung{};
    // wait4 rather than waitpid, since it also hands back the resource usage of this one child;
    // ru_maxrss is in KiB on Linux.
    wait4(pid, &status, 0, &nutzung);
    l.wandNs = peer::jetztNs() - t0;
    l.spitzeKiB = double(nutzung.ru_maxrss);
    // A child ended by a signal counts as failed, just like a nonzero exit code.
    l.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::istringstream zeilen(ausgabe);
    std::string name;
    double wert = 0;
    // Parsing stops at the first text that does not fit "name value". The names must therefore
    // hold no blanks; a repeated name keeps its last value.
    while (zeilen >> name >> wert)
        l.werte[name] = wert;
    if (!l.ok)
        std::fprintf(stderr, "bench_peer: %s %s failed\n", argumente[0].c_str(),
                     argumente.size() > 1 ? argumente[1].c_str() : "");
    return l;
}

// Gives the first executable match in PATH order, or an empty string when there is none. Empty
// PATH entries are skipped.
std::string finde(const char *programm)
{
    const char *pfad = std::getenv("PATH");
    std::istringstream teile(pfad ? pfad : "/usr/bin:/bin");
    std::string ordner;
    while (std::getline(teile, ordner, ':')) {
        const fs::path p = fs::path(ordner) / programm;
        if (!ordner.empty() && access(p.c_str(), X_OK) == 0)
            return p.string();
    }
    return {};
}

// Deletes every folder named "lucene" below the copy. The paths are gathered first, because
// deleting folders during the walk would pull them from under the iterator.
void entferneSuchindex(const fs::path &swordKopie)
{
    std::vector<fs::path> weg;
    for (const auto &e : fs::recursive_directory_iterator(swordKopie))
        if (e.is_directory() && e.path().filename() == "lucene")
            weg.push_back(e.path());
    for (const fs::path &p : weg)
        fs::remove_all(p);
}

// The figures of one operation over all rounds.
struct Reihe {
    std::string name;
    std::string goal;
    double ziel = 0; // the ratio to reach; 0 without a goal
    std::vector<double> peer, ours, verhaeltnis;

    // Takes one round's pair, peer first. A zero on either side means a missing figure, and the
    // whole pair is dropped so that the three vectors stay equally long. Example: 600 ms against
    // 10 ms adds the ratio 60, so a larger ratio means we are faster.
    void dazu(double p, double o)
    {
        if (p <= 0 || o <= 0)
            return;
        peer.push_back(p);
        ours.push_back(o);
        verhaeltnis.push_back(p / o);
    }
};

// Picks the largest unit that leaves at least 1 before rounding: 1500 gives "1.50 us", 999 gives
// "999 ns".
std::string zeit(double ns)
{
    char b[64];
    if (ns >= 1e9)
        std::snprintf(b, sizeof b, "%.2f s", ns / 1e9);
    else if (ns >= 1e6)
        std::snprintf(b, sizeof b, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(b, sizeof b, "%.2f us", ns / 1e3);
    else
        std::snprintf(b, sizeof b, "%.0f ns", ns);
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    int runden = 5;
    std::string beispiel = std::getenv("VESK_SAMPLE_DIR") ? std::getenv("VESK_SAMPLE_DIR") : "";
    for (int i = 1; i < argc; ++i) {
        // atoi gives 0 for text that is no number, and max lifts that to one round, so the medians
        // have something to work on.
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            runden = std::max(1, std::atoi(argv[++i]));
        else
            beispiel = argv[i];
    }
    if (beispiel.empty() || !fs::exists(fs::path(beispiel) / "KJV.inh")) {
        std::fprintf(stderr, "bench_peer: no sample (bash tools/make-sample.sh <build> <folder>, "
                             "then bench_peer <folder>)\n");
        // Exit code 2 marks a setup that is not usable; 1 is kept for runs that failed.
        return 2;
    }
    beispiel = fs::absolute(beispiel).string();
    const std::string mkfastmod = finde("mkfastmod");
    if (mkfastmod.empty()) {
        std::fprintf(stderr, "bench_peer: mkfastmod not found (Debian package libsword-utils)\n");
        return 2;
    }
    const char *swordQuelle = std::getenv("SWORD_PATH");
    const fs::path quelle = swordQuelle && *swordQuelle ? swordQuelle : "/usr/share/sword";
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char muster[] = "/tmp/bench_peer-XXXXXX";
    if (!mkdtemp(muster)) {
        std::fprintf(stderr, "bench_peer: no scratch folder\n");
        return 2;
    }
    const fs::path arbeit = muster;
    const fs::path swordKopie = arbeit / "sword";
    fs::copy(quelle, swordKopie, fs::copy_options::recursive);
    entferneSuchindex(swordKopie);
    // HOME points into the scratch folder as well, which keeps the user's own Sword settings and
    // modules out of the peer's runs.
    const std::vector<std::string> peerEnv = {"SWORD_PATH=" + swordKopie.string(),
                                              "HOME=" + arbeit.string()};
    const std::vector<std::string> oursEnv = {"QT_QPA_PLATFORM=offscreen"};
    const std::string peerProg = VESK_PEER_SWORD_PROGRAM, oursProg = VESK_PEER_OURS_PROGRAM;
    auto peerLauf = [&](const std::string &modus) { return starte({peerProg, modus}, peerEnv); };
    auto oursLauf = [&](const std::string &modus, const std::string &ordner) {
        return starte({oursProg, modus, ordner}, oursEnv);
    };

    std::vector<Reihe> reihen;
    // Finds the row by name or appends it, so the report lists rows in order of first use, and
    // goal and ziel count only on that first call. The reference holds only until the next row is
    // appended; use it at once, as the calls below do.
    auto reihe = [&](const std::string &name, const std::string &goal, double ziel) -> Reihe & {
        for (Reihe &r : reihen)
            if (r.name == name)
                return r;
        reihen.push_back({name, goal, ziel, {}, {}, {}});
        return reihen.back();
    };
    std::map<std::string, std::vector<double>> speicherPeer, speicherOurs;
    std::map<std::string, double> trefferPeer, trefferOurs;
    std::vector<double> lesenOurs, lesenDatei; // our reading, and our text file from the page cache
    bool alleOk = true;

    for (int runde = 1; runde <= runden; ++runde) {
        std::fprintf(stderr, "bench_peer: round %d of %d\n", runde, runden);
        const bool peerZuerst = runde % 2 == 1;
        // Runs both sides in this round's order but returns the peer first regardless. With five
        // rounds the peer starts in rounds 1, 3 and 5.
        auto paar = [&](const std::function<Lauf()> &p, const std::function<Lauf()> &o) {
            std::pair<Lauf, Lauf> r;
            if (peerZuerst) {
                r.first = p();
                r.second = o();
            } else {
                r.second = o();
                r.first = p();
            }
            alleOk &= r.first.ok && r.second.ok;
            return r;
        };
        auto speicher = [&](const std::string &modus, const std::pair<Lauf, Lauf> &r) {
            speicherPeer[modus].push_back(r.first.spitzeKiB);
            speicherOurs[modus].push_back(r.second.spitzeKiB);
        };

        // The index first: the searches need the peer's.
        const fs::path kopie = arbeit / ("sample-" + std::to_string(runde));
        // Index mode writes into the folder it is given, so each round gets a fresh copy and the
        // sample itself stays unchanged.
        fs::copy(beispiel, kopie, fs::copy_options::recursive);
        // Removes the index left by the previous round, so that mkfastmod starts from the same
        // state each time.
        entferneSuchindex(swordKopie);
        auto index = paar(
            [&]() {
                return starte({mkfastmod, "engKJV2006eb"}, peerEnv);
            },
            [&]() { return oursLauf("index", kopie.string()); });
        fs::remove_all(kopie);
        // The wall time is compared here, as neither indexing program prints a time of its own.
        reihe("index build, whole process", ">= 60x", 60)
            .dazu(index.first.wandNs, index.second.wandNs);
        speicher("index", index);

        auto oeffnen = paar([&]() { return peerLauf("open"); },
                            [&]() { return oursLauf("open", beispiel); });
        reihe("open in a fresh process", ">= 30x", 30)
            .dazu(oeffnen.first.werte["open"], oeffnen.second.werte["open"]);
        reihe("  (whole process, for reference)", "", 0)
            .dazu(oeffnen.first.wandNs, oeffnen.second.wandNs);
        speicher("open", oeffnen);

        auto suche = paar([&]() { return peerLauf("search"); },
                          [&]() { return oursLauf("search", beispiel); });
        for (const std::string &a : peer::kAnfragen) {
            const bool maske = a.back() == '*';
            // The goal for "a*" is 60; the other queries, "lov*" included, have 200.
            const double ziel = a == "a*" ? 60 : 200;
            reihe((maske ? "mask " : "word ") + a, ">= " + std::to_string(int(ziel)) + "x", ziel)
                .dazu(suche.first.werte["search:" + a], suche.second.werte["search:" + a]);
            // Overwritten every round: the comparison with the scans uses the last round's counts.
            trefferPeer[a] = suche.first.werte["hits:" + a];
            trefferOurs[a] = suche.second.werte["hits:" + a];
        }
        speicher("search", suche);

        auto zerlegen = paar([&]() { return peerLauf("parse"); },
                             [&]() { return oursLauf("parse", beispiel); });
        reihe("parse the three references", ">= 40x", 40)
            .dazu(zerlegen.first.werte["parse"], zerlegen.second.werte["parse"]);
        speicher("parse", zerlegen);

        auto lesen = paar([&]() { return peerLauf("read"); },
                          [&]() { return oursLauf("read", beispiel); });
        reihe("read all verses in order", ">= 1500x", 1500)
            .dazu(lesen.first.werte["read"], lesen.second.werte["read"]);
        // Has no counterpart on the peer's side, so it runs outside paar and adds no row to the
        // ratio table.
        Lauf datei = oursLauf("readfile", beispiel);
        alleOk &= datei.ok;
        if (datei.werte["readfile"] > 0) {
            // Both values are stored together, so the two medians cover the same rounds.
            lesenOurs.push_back(lesen.second.werte["read"]);
            lesenDatei.push_back(datei.werte["readfile"]);
        }
        speicher("read", lesen);
        if (runde == 1)
            std::printf("verses read: peer %.0f, ours %.0f\n", lesen.first.werte["verses"],
                        lesen.second.werte["verses"]);
    }

    Lauf scanPeer = peerLauf("scan"), scanOurs = oursLauf("scan", beispiel);
    alleOk &= scanPeer.ok && scanOurs.ok;
    // Must follow the peer's scan, which still reads the module copy in this folder.
    fs::remove_all(arbeit);

    std::printf("\n%-34s %12s %12s %22s  %-9s %s\n", "operation (median of rounds)", "peer", "ours",
                "ratio peer/ours (range)", "goal", "");
    bool zieleErreicht = true;
    for (const Reihe &r : reihen) {
        if (r.verhaeltnis.empty()) {
            std::printf("%-34s %12s\n", r.name.c_str(), "no figures");
            // A row without figures counts as a missed goal, unless it had none to reach.
            zieleErreicht &= r.ziel == 0;
            continue;
        }
        // The median of the per-round ratios, not the ratio of the two medians: rounds of 50, 70
        // and 90 print as "70x (50-90)".
        const double v = peer::median(r.verhaeltnis);
        const auto [lo, hi] = std::minmax_element(r.verhaeltnis.begin(), r.verhaeltnis.end());
        char bereich[64];
        std::snprintf(bereich, sizeof bereich, "%.0fx (%.0f-%.0f)", v, *lo, *hi);
        // Judged on the unrounded ratio, so 59.6 prints as "60x" and still misses a goal of 60.
        const bool erreicht = r.ziel == 0 || v >= r.ziel;
        zieleErreicht &= erreicht;
        std::printf("%-34s %12s %12s %22s  %-9s %s\n", r.name.c_str(),
                    zeit(peer::median(r.peer)).c_str(), zeit(peer::median(r.ours)).c_str(), bereich,
                    r.goal.c_str(),
                    r.ziel == 0 ? ""
                    : erreicht  ? "met"
                                : "MISSED");
    }

    if (!lesenDatei.empty()) {
        const double o = peer::median(lesenOurs), d = peer::median(lesenDatei);
        std::printf("reading all verses takes %s, reading our text file from the page cache "
                    "%s: %.1fx the file (goal: within 10x)\n",
                    zeit(o).c_str(), zeit(d).c_str(), o / d);
    }

    std::printf("\n%-16s %10s %12s %10s %12s\n", "hits (verses)", "peer", "peer scan", "ours",
                "ours scan");
    bool gleich = true;
    for (const std::string &a : peer::kAnfragen) {
        const double p = trefferPeer[a], ps = scanPeer.werte["scan:" + a];
        const double o = trefferOurs[a], os = scanOurs.werte["scan:" + a];
        // Each side is held against the scan of its own text, not against the other side, since
        // the two texts may differ. Exact comparison of doubles works because these are whole
        // counts.
        const bool passt = p == ps && o == os;
        gleich &= passt;
        std::printf("%-16s %10.0f %12.0f %10.0f %12.0f  %s%s\n", a.c_str(), p, ps, o, os,
                    passt ? "each equals its scan" : "DIFFERS FROM ITS SCAN",
                    passt && p != o ? " (our text holds the psalm titles)" : "");
    }

    std::printf("\n%-16s %12s %12s %10s\n", "peak memory", "peer", "ours", "peer/ours");
    // The map sorts by mode name, so the rows run index, open, parse, read, search rather than in
    // the order measured.
    for (const auto &[modus, werte] : speicherPeer) {
        const double p = peer::median(werte), o = peer::median(speicherOurs[modus]);
        std::printf("%-16s %9.1f MiB %9.1f MiB %9.1fx\n", modus.c_str(), p / 1024, o / 1024,
                    o > 0 ? p / o : 0.0);
    }
    if (!alleOk)
        std::printf("\nsome runs failed (see above)\n");
    std::printf("\n%s\n", zieleErreicht && gleich && alleOk ? "every goal met, hit counts agree"
                                                            : "not every goal met");
    // Missed goals and differing hit counts show only in the printed text; the exit code reports
    // failed runs alone.
    return alleOk ? 0 : 1;
}
