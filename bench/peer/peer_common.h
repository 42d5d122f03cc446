#pragma once
// What both sides of the side-by-side run share: the operations, the clock,
// the medians and the whole-word scan that checks every hit count. Each side
// is a program of its own, so that neither library is in the other's
// process when its time and memory are taken.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace peer {

// The queries, in the order the report lists them.
inline const std::vector<std::string> kAnfragen = {"love", "God",  "Jerusalem", "lovingkindness",
                                                   "the",  "lov*", "a*"};

inline constexpr const char *kAngabeOurs = "Joh 3,16; R\xF6m 8,28-39; Ps 23"; // Windows-1252
inline constexpr const char *kAngabePeer = "John 3:16; Rom 8:28-39; Ps 23";

inline double jetztNs()
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median time of one call of f in ns: at least `mindestens` calls and
// as many more as fit in about `budgetNs`, at most 2001.
inline double messe(const std::function<void()> &f, int mindestens = 3, double budgetNs = 3e8)
{
    std::vector<double> zeiten;
    const double start = jetztNs();
    while (int(zeiten.size()) < mindestens
           || (jetztNs() - start < budgetNs && zeiten.size() < 2001)) {
        const double t0 = jetztNs();
        f();
        zeiten.push_back(jetztNs() - t0);
    }
    return median(zeiten);
}

inline void ausgabe(const std::string &name, double wert)
{
    std::printf("%s %.3f\n", name.c_str(), wert);
    std::fflush(stdout);
}

// The King James text is ASCII apart from punctuation, which is UTF-8 on
// one side and Windows-1252 on the other: only ASCII letters make words.
inline bool istBuchstabe(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline char gross(unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : char(c); }

// Counts, for every query, the verses holding a whole word that equals it
// (or starts with it, for a query ending in "*"), in any case.
class WortScan {
public:
    WortScan()
    {
        for (const std::string &a : kAnfragen) {
            std::string g;
            for (char c : a)
                if (c != '*')
                    g += gross(static_cast<unsigned char>(c));
            FMuster.push_back({g, !a.empty() && a.back() == '*'});
        }
        FTreffer.assign(kAnfragen.size(), 0);
    }

    void vers(const char *text, size_t laenge)
    {
        std::vector<bool> drin(FMuster.size(), false);
        std::string wort;
        auto ende = [&]() {
            for (size_t i = 0; i < FMuster.size(); ++i) {
                const Muster &m = FMuster[i];
                if (m.praefix ? wort.compare(0, m.wort.size(), m.wort) == 0
                                    && wort.size() >= m.wort.size()
                              : wort == m.wort)
                    drin[i] = true;
            }
            wort.clear();
        };
        for (size_t i = 0; i < laenge; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (istBuchstabe(c))
                wort += gross(c);
            else if (!wort.empty())
                ende();
        }
        if (!wort.empty())
            ende();
        for (size_t i = 0; i < drin.size(); ++i)
            FTreffer[i] += drin[i] ? 1 : 0;
    }

    void ausgeben() const
    {
        for (size_t i = 0; i < kAnfragen.size(); ++i)
            ausgabe("scan:" + kAnfragen[i], double(FTreffer[i]));
    }

private:
    struct Muster {
        std::string wort;
        bool praefix;
    };
    std::vector<Muster> FMuster;
    std::vector<int64_t> FTreffer;
};

} // namespace peer
