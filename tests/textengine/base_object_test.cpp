/*
 * Tests the base of the text engine's objects: the factory that makes works by class name, the
 * counted base object and how it is freed, the reentrant works lock and the global engine hooks.
 * TFoo and TBar record what the virtual Create receives, so the factory tests can tell which class
 * was built and with which arguments. The lock tests all use one lock, and the main thread has to
 * leave it as often as it entered before it joins a waiting thread, or the join never returns. The
 * hooks are global as well, so their test ends with them reset.
 */
#include "core/vocabulary/base_object.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/works/work_factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

class TFoo : public TRegistrierbaresWerk {
public:
    void Create(IWerkMgr *, const QString &Pfad, bool RW, PBibDesc ADesc) override
    {
        pfad = Pfad;
        rw = RW;
        desc = ADesc;
        // Create runs before construction counts as finished: the factory test expects ctUndef
        // here and ctAfterConstruction once Erzeugen has returned. The field starts as ctDestroy,
        // so a Create that never ran would show.
        createdWith = ConstructionType;
    }
    QString pfad;
    bool rw = false;
    PBibDesc desc = nullptr;
    TConstructionType createdWith = ctDestroy;
};

class TBar : public TFoo {};

struct Tracked : TTavroBaseObject {
    explicit Tracked(bool *destroyed) : destroyed(destroyed) {}
    ~Tracked() override { *destroyed = true; }
    void BeforeDestruction() override
    {
        TTavroBaseObject::BeforeDestruction();
        sawBefore = true;
    }
    bool *destroyed;
    bool sawBefore = false;
};

// The virtual destructor makes the type polymorphic, so the type name in the exception can be that
// of the object, SomeInterfaced, and not that of the pointer.
struct PlainCounted {
    virtual ~PlainCounted() = default;
};
struct SomeInterfaced : PlainCounted {};

TEST(WorkFactory, LooksUpClassNamesIgnoringCase)
{
    TWerkFabrik fabrik;
    fabrik.RegisterAct(werkKlasse<TFoo>(QStringLiteral("TFoo")));
    for (const char *name : {"TFoo", "TFOO", "tfoo"}) {
        const TRegistrierbaresWerkKlasse *k = fabrik.GetClass(QString::fromLatin1(name));
        ASSERT_NE(k, nullptr) << name;
        EXPECT_EQ(k->ClassName, QStringLiteral("TFoo"));
    }
    EXPECT_EQ(fabrik.GetClass(QStringLiteral("TBar")), nullptr);
    EXPECT_EQ(fabrik.GetClass(QString()), nullptr);
    // Beyond ASCII too: the name's hash folds as its comparison does.
    fabrik.RegisterAct(werkKlasse<TFoo>(QStringLiteral("T\u00dcbersetzung")));
    const TRegistrierbaresWerkKlasse *k = fabrik.GetClass(QStringLiteral("t\u00fcBERSETZUNG"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->ClassName, QStringLiteral("T\u00dcbersetzung"));
    // A letter beyond ASCII that folds to an ASCII one (long s, Kelvin sign)
    // finds the ASCII name, and a second registration of it clashes.
    fabrik.RegisterAct(werkKlasse<TFoo>(QStringLiteral("TBosk")));
    for (const QString &name : {QStringLiteral("TBo\u017fk"), QStringLiteral("TBos\u212a")})
        EXPECT_NE(fabrik.GetClass(name), nullptr) << name.toStdString();
    EXPECT_THROW(fabrik.RegisterAct(werkKlasse<TBar>(QStringLiteral("TBo\u017fk"))),
                 EDuplicateWerkKlasse);
}

TEST(WorkFactory, SecondRegistrationOfANameRaises)
{
    TWerkFabrik fabrik;
    fabrik.RegisterAct(werkKlasse<TFoo>(QStringLiteral("TFoo")));
    EXPECT_THROW(fabrik.RegisterAct(werkKlasse<TBar>(QStringLiteral("tfoo"))),
                 EDuplicateWerkKlasse);
    // The first registration stays.
    auto werk = fabrik.GetClass(QStringLiteral("TFOO"))->Erzeugen(nullptr, {}, false, nullptr);
    // A TBar here would mean that the refused registration had replaced the first one.
    EXPECT_EQ(dynamic_cast<TBar *>(werk.get()), nullptr);
}

TEST(WorkFactory, VirtualConstructorReachesTheMostDerivedClass)
{
    // The global factory outlives the test and raises on a name it already has, so no other test
    // may register this one.
    GlobalWerkFabrik->RegisterAct(werkKlasse<TBar>(QStringLiteral("TTestBarWerk")));
    const TRegistrierbaresWerkKlasse *k = GlobalWerkFabrik->GetClass(
        QStringLiteral("ttestbarwerk"));
    ASSERT_NE(k, nullptr);
    TBibDesc desc;
    auto werk = k->Erzeugen(nullptr, QStringLiteral("/daten"), true, &desc);
    auto *bar = dynamic_cast<TBar *>(werk.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pfad, QStringLiteral("/daten"));
    EXPECT_TRUE(bar->rw);
    EXPECT_EQ(bar->desc, &desc);
    EXPECT_EQ(bar->createdWith, ctUndef);
    EXPECT_EQ(bar->ConstructionType, ctAfterConstruction);
}

TEST(BaseObject, InterfaceReferencesNeverFree)
{
    bool destroyed = false;
    auto obj = makeOwned<Tracked>(&destroyed);
    EXPECT_EQ(obj->ConstructionType, ctAfterConstruction);
    // Enough releases to take the count through zero: it starts at 10000 and ends at 10000 - 20000
    // + 5 = -9995, and the object still stands.
    for (int i = 0; i < 20000; ++i)
        EXPECT_EQ(obj->_Release(), -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(obj->_AddRef(), -1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(obj->RefCount(), 10000 - 20000 + 5);
}

TEST(BaseObject, FreeNNilClearsBeforeFreeing)
{
    std::unique_ptr<Tracked> empty;
    FreeNNil(empty); // nothing happens
    EXPECT_EQ(empty, nullptr);

    bool destroyed = false;
    auto obj = makeOwned<Tracked>(&destroyed);
    FreeNNil(obj);
    EXPECT_EQ(obj, nullptr);
    EXPECT_TRUE(destroyed);
}

TEST(BaseObject, FreeNNilRefusesSharedObjects)
{
    std::shared_ptr<PlainCounted> p = std::make_shared<SomeInterfaced>();
    PlainCounted *before = p.get();
    try {
        FreeNNil(p);
        FAIL() << "no exception";
    } catch (const EIntfException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("FreeNNil with TInterfacedObject: ")
                                   + QStringLiteral("(anonymous namespace)::SomeInterfaced"));
    }
    EXPECT_EQ(p.get(), before);
}

// The scheduler state of a thread of this process ('S' while it sleeps,
// e.g. blocked on a lock); '?' when the kernel does not tell.
char threadState(pid_t tid)
{
    std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string stat;
    std::getline(f, stat);
    // "tid (name) state ...": the name may hold blanks and parentheses.
    const size_t close = stat.rfind(')');
    // In `7 (a) b) S 1` the last closing parenthesis has index 7, and the state two places on is
    // S.
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

TEST(WorksLock, IsReentrantForTheHoldingThread)
{
    // The depth goes 1, 2, 3 inside the block and back to 2, and the explicit leave brings it to
    // 1, so the other thread still has to wait.
    WerkSperreBetreten();
    WerkSperreBetreten();
    {
        WerkSperre inner;
    }
    WerkSperreVerlassen(); // still held once

    std::atomic<pid_t> tid{0};
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    bool enteredAfterRelease = false;
    std::thread other([&] {
        // Published before the lock is tried, as the loop below needs the id to watch this thread
        // block.
        tid = ::gettid();
        WerkSperre s;
        enteredAfterRelease = released.load();
        entered = true;
    });
    // Until the other thread sleeps on the lock, or wrongly gets in.
    char state = 'R';
    while (!entered.load() && state != 'S' && state != '?') {
        std::this_thread::yield();
        if (tid.load() != 0)
            state = threadState(tid.load());
    }
    const bool enteredWhileHeld = entered.load();
    // Set before the lock is left; the other way round the other thread could get in first and
    // still read false.
    released = true;
    WerkSperreVerlassen();
    other.join();
    EXPECT_FALSE(enteredWhileHeld);
    EXPECT_NE(state, '?') << "no scheduler state, the block was not seen";
    EXPECT_TRUE(entered.load());
    EXPECT_TRUE(enteredAfterRelease);
}

TEST(WorksLock, SerialisesTwoThreads)
{
    // Each thread does a read-modify-write in two steps under the lock; without
    // the lock the steps interleave and counts get lost.
    int counter = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            WerkSperre outer;
            WerkSperre nested; // re-entry inside a held lock
            // fetch_add gives the value before the addition, so anything but 0 means the other
            // thread is inside as well.
            if (inside.fetch_add(1) != 0)
                overlap = true;
            int v = counter;
            // The yield between reading and writing invites a switch, which without the lock would
            // lose an increment.
            std::this_thread::yield();
            counter = v + 1;
            inside.fetch_sub(1);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_FALSE(overlap);
}

TEST(WorksLock, OtherThreadWaitsWhileLockIsHeld)
{
    std::atomic<bool> entered{false};
    WerkSperreBetreten();
    std::thread t([&] {
        WerkSperre s;
        entered = true;
    });
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    // The yields only give the other thread time to try; a true here can come from nothing but
    // entry while this thread holds the lock.
    EXPECT_FALSE(entered.load());
    WerkSperreVerlassen();
    t.join();
    EXPECT_TRUE(entered.load());
}

TEST(EngineHooks, DefaultsDoNothing)
{
    resetEngineHooks();
    EXPECT_EQ(holeText(2000015), QStringLiteral("[2000015]"));
    QString t = QStringLiteral("x");
    GlobalHoleText(7, t);
    EXPECT_EQ(t, QStringLiteral("[7]"));
    QByteArray data;
    QStringList list;
    EXPECT_FALSE(GlobalLadeModulDateiInStream(QStringLiteral("a.evt"), nullptr, data));
    EXPECT_FALSE(GlobalLadeModulDateiInListe(QStringLiteral("a.txt"), nullptr, list));
    GlobalLog(QStringLiteral("ignored"));
    GlobalWarteSchritt();
    GlobalDateienSchliessen();
    EXPECT_FALSE(GlobalAbbruch.load());

    QStringList lines;
    GlobalLog = [&](const QString &l) { lines << l; };
    GlobalLog(QStringLiteral("eins"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("eins")});
    // Drops the hook that refers to the local lines, and the unchanged size shows that the next
    // message no longer reaches it.
    resetEngineHooks();
    GlobalLog(QStringLiteral("zwei"));
    EXPECT_EQ(lines.size(), 1);
}

} // namespace
