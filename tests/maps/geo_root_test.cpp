// Reference counting, dynamic arrays and the class registry of the map model.

#include "maps/geo/dyn_array.h"
#include "maps/geo/root_classes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Virtual inheritance lets an implementing class share one IGInterface with another base that also
// inherits it virtually, so one count can serve both paths.
class ICounter : public virtual IGInterface {
public:
    virtual int Value() = 0;
};

// The two counters are static, so they outlive every object and carry over between tests. A test
// that reads alive sets it to 0 first and must not leave objects behind.
class TCounted : public TGInterfacedPersistent, public ICounter {
    G_CREATABLE_CLASS(TCounted)
public:
    static inline int alive = 0;
    static inline int refInsideConstructor = 0;
    explicit TCounted(bool takeSelf = false)
    {
        ++alive;
        // Only with takeSelf is refInsideConstructor written, while self still holds its
        // reference. The ICounter pointer is taken from a half-built object, which the count must
        // survive.
        if (takeSelf) {
            // Taking and dropping an interface to itself must not free it.
            TGRef<ICounter> self(this);
            refInsideConstructor = RefCount();
        }
    }
    ~TCounted() override { --alive; }
    int Value() override { return 42; }
};

class TOther : public TGRoot {
    G_CLASS_NAME(TOther)
};

class TNoCount : public TGNoRefCountObject, public ICounter {
public:
    int Value() override { return 7; }
};

TEST(GeoRefCount, CountsThroughInterfacesAndFreesWithTheLast)
{
    TCounted::alive = 0;
    {
        // The inner block ends before alive is checked again, so both references are gone by then.
        // They go in reverse order, intf first and obj as the last one, which frees the object.
        TGRef<TCounted> obj = TGNew<TCounted>();
        EXPECT_EQ(obj->RefCount(), 1);
        TGRef<ICounter> intf;
        EXPECT_EQ(QueryInterface(obj.get(), intf), 0);
        EXPECT_EQ(obj->RefCount(), 2);
        EXPECT_EQ(intf->Value(), 42);
        // Each call returns the new count. The manual pair has to stay balanced, or the object
        // would leak or be freed while obj and intf still point to it.
        EXPECT_EQ(obj->_AddRef(), 3);
        EXPECT_EQ(obj->_Release(), 2);
        EXPECT_EQ(TCounted::alive, 1);
    }
    EXPECT_EQ(TCounted::alive, 0);
}

TEST(GeoRefCount, ObjectTakenAsInterfaceInsideItsConstructorSurvives)
{
    TCounted::alive = 0;
    TGRef<TCounted> obj = TGNew<TCounted>(true);
    // The 2 is self plus one reference already in place during construction. Had the count started
    // at 0, dropping self would have brought it back to 0 and destroyed the object before its
    // constructor ended.
    EXPECT_EQ(TCounted::refInsideConstructor, 2);
    EXPECT_EQ(TCounted::alive, 1);
    EXPECT_EQ(obj->RefCount(), 1);
    obj.reset();
    EXPECT_EQ(TCounted::alive, 0);
}

TEST(GeoRefCount, FreeingWhileReferencedRaisesAndKeepsTheObject)
{
    TCounted::alive = 0;
    TGRef<TCounted> obj = TGNew<TCounted>();
    try {
        // obj still holds one reference, so Free must refuse. FAIL leaves the test at once if
        // nothing is thrown.
        obj->Free();
        FAIL() << "no exception";
    } catch (const EGException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TGInterfacedPersistent: Invalid Pointer"));
    }
    EXPECT_EQ(TCounted::alive, 1);
    obj.reset();
    EXPECT_EQ(TCounted::alive, 0);

    // Without references it may be freed directly.
    TCounted *plain = TGCreateInstance<TCounted>();
    EXPECT_EQ(plain->RefCount(), 0);
    plain->Free();
    EXPECT_EQ(TCounted::alive, 0);
}

TEST(GeoRefCount, UnsupportedInterfaceAndUncountedObjects)
{
    TOther other;
    TGRef<ICounter> intf;
    EXPECT_EQ(QueryInterface(&other, intf), GE_NOINTERFACE);
    EXPECT_FALSE(intf);

    // This object lives on the stack, so a release that deleted it would corrupt memory. The -1
    // tells callers that no count is kept.
    TNoCount nc;
    EXPECT_EQ(nc._AddRef(), -1);
    EXPECT_EQ(nc._Release(), -1);
    {
        TGRef<ICounter> r(&nc);
        EXPECT_EQ(r->Value(), 7);
    } // releasing must not free the owner's object
    EXPECT_EQ(nc.Value(), 7);
}

TEST(GeoRoot, AssigningAnUnrelatedObjectRaises)
{
    TOther a, b;
    EXPECT_THROW(a.Assign(&b), EGException);
    EXPECT_THROW(a.Assign(nullptr), EGException);
}

TEST(GeoDynArray, CapacityGrowsAndShrinksInBlocksOf16)
{
    // The arguments are item size, then count. Capacity is in blocks of 16 items and fits Count /
    // 16 + 1: 0 items give 1, 16 give 2 and 3 give 1.
    TGDynArray a = DynArrayCreate(4, 0);
    EXPECT_EQ(a->Count, 0);
    EXPECT_EQ(a->Itemsize, 4);
    EXPECT_EQ(a->Capacity, 1);
    EXPECT_EQ(DynArraySize(a), 12);
    DynArraySetLength(a, 16);
    EXPECT_EQ(a->Capacity, 2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(*static_cast<int32_t *>(DynArrayPtr(a, i)), 0);
    DynArraySetLength(a, 3);
    EXPECT_EQ(a->Capacity, 1);
    EXPECT_EQ(a->Count, 3);
    // The size is a 12-byte header plus the items in use, here 3 * 4 + 12 = 24. Spare capacity is
    // not counted.
    EXPECT_EQ(DynArraySize(a), 3 * 4 + 12);
    DynArrayRelease(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(DynArraySize(nullptr), 0);
}

TEST(GeoDynArray, InsertDeleteMoveAndCopy)
{
    TGDynArray a = DynArrayCreate(4, 5);
    for (int i = 0; i < 5; ++i)
        *static_cast<int32_t *>(DynArrayPtr(a, i)) = i * 10;
    // The lambda captures a by reference, so it reads through the current pointer even after a
    // call has replaced the block.
    auto at = [&](int i) { return *static_cast<int32_t *>(DynArrayPtr(a, i)); };

    DynArrayDelete(a, 5); // outside: nothing
    DynArrayDelete(a, -1);
    EXPECT_EQ(a->Count, 5);

    // The items from index 1 on move up by one, and the new slot is filled by the caller
    // afterwards: 0 5 10 20 30 40.
    DynArrayInsert(a, 1);
    *static_cast<int32_t *>(DynArrayPtr(a, 1)) = 5;
    EXPECT_EQ(a->Count, 6);
    EXPECT_EQ(at(0), 0);
    EXPECT_EQ(at(1), 5);
    EXPECT_EQ(at(2), 10);
    EXPECT_EQ(at(5), 40);

    DynArrayDelete(a, 0);
    EXPECT_EQ(a->Count, 5);
    EXPECT_EQ(at(0), 5);

    // The target is the index the item has after the move. Taking 5 from 0 to 4 shifts the four
    // items behind it down by one.
    DynArrayMove(a, 0, 4); // 10 20 30 40 5
    EXPECT_EQ(at(0), 10);
    EXPECT_EQ(at(4), 5);
    DynArrayMove(a, 4, 1); // 10 5 20 30 40
    EXPECT_EQ(at(1), 5);
    EXPECT_EQ(at(2), 20);
    DynArrayMove(a, 1, 9); // outside: nothing
    EXPECT_EQ(at(1), 5);

    // The source gets a count of 1 to show that a copy starts at 0 instead of inheriting it.
    a->RefCount = 1;
    TGDynArray c = DynArrayCopy(a);
    EXPECT_EQ(c->RefCount, 0);
    EXPECT_EQ(c->Count, 5);
    EXPECT_EQ(std::memcmp(DynArrayPtr(a, 0), DynArrayPtr(c, 0), 20), 0);
    EXPECT_EQ(DynArrayCopy(nullptr), nullptr);

    DynArrayRelease(a); // only drops the count
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->RefCount, 0);
    DynArrayRelease(a);
    DynArrayRelease(c);
}

TEST(GeoDynArray, MissingArrayRaises)
{
    TGDynArray none = nullptr;
    try {
        DynArraySetLength(none, 3);
        FAIL();
    } catch (const EGException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DynArraySetLength: Invalid Parameter"));
    }
    try {
        DynArrayMove(none, 0, 1);
        FAIL();
    } catch (const EGException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DynArrayMove: Invalid Parameter"));
    }
    // A count beyond the block field's range is refused, not wrapped.
    TGDynArray a = DynArrayCreate(8, 0);
    // At 16 items a block this count would need 134217728 blocks. Both refusals leave the array as
    // it was, so Count is still 0 and it can be released normally.
    EXPECT_THROW(DynArraySetLength(a, 0x7FFFFFFF), EGException);
    EXPECT_THROW(DynArraySetLength(a, -1), EGException);
    EXPECT_EQ(a->Count, 0);
    DynArrayRelease(a);
}

TEST(GeoClassRegistry, RegistersByDisplayNameAndClassName)
{
    RegisterMapClass(TCounted::StaticClass(), QStringLiteral("Test Counted"));
    const TGlobeClassList &list = GlobeClassList();
    const int i = list.IndexOf(QStringLiteral("Test Counted"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(list.Objects(i), TCounted::StaticClass());
    // Lookup by class name ignores case, and an unknown name gives null instead of raising.
    EXPECT_EQ(FindMapClass(QStringLiteral("tcounted")), TCounted::StaticClass());
    EXPECT_EQ(FindMapClass(QStringLiteral("TNothing")), nullptr);

    TCounted::alive = 0;
    TGRoot *made = CreateMapClassInstance(QStringLiteral("TCounted"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassName(), QStringLiteral("TCounted"));
    // From here the interface reference owns the object. The raw pointer made must not be used
    // after r.reset().
    TGRef<ICounter> r = Supports<ICounter>(made);
    ASSERT_TRUE(r);
    r.reset(); // the last reference frees it
    EXPECT_EQ(TCounted::alive, 0);
}

} // namespace
