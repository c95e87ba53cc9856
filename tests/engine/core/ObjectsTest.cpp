/*
 * Covers how scene objects and components are found, referred to, destroyed and copied.
 * Destruction takes effect at the end of a frame, so the tests step once between asking for it and
 * looking for the result; from then on handles read as absent, while plain references must not be
 * used. The copy tests check that references within a copied tree lead to the copy and others stay
 * as they were.
 */
#include "TestComponents.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

using twtest::Holder;
using twtest::Recorder;

namespace {

class Objects : public testing::Test {
protected:
    void SetUp() override { twtest::journal().clear(); }
    tw::Harness h;
};

TEST_F(Objects, FindByNamePathTagAndType) {
    tw::SceneObject& canvas = h.create("CustomCanvas");
    canvas.setTag("CustomCanvas");
    tw::SceneObject& panel = h.create("Panel", &canvas);
    tw::SceneObject& dialog = h.create("LoopDialog", &panel);
    dialog.addComponent<Holder>();
    // Shares the tag and the component type of visible objects but is inactive, so each lookup
    // below shows whether it skips inactive objects.
    tw::SceneObject& hidden = h.create("Hidden", &panel);
    hidden.setTag("CustomCanvas");
    hidden.addComponent<Holder>();
    hidden.setActive(false);

    EXPECT_EQ(h->find("LoopDialog"), &dialog);
    EXPECT_EQ(h->find("CustomCanvas/Panel/LoopDialog"), &dialog);
    // A path may start below the root.
    EXPECT_EQ(h->find("Panel/LoopDialog"), &dialog);
    EXPECT_EQ(h->find("CustomCanvas/Panel/Hidden"), nullptr);
    EXPECT_EQ(h->find("Hidden"), nullptr);
    EXPECT_EQ(h->findWithTag("CustomCanvas"), &canvas);
    EXPECT_EQ(h->findAllWithTag("CustomCanvas").size(), 1u);
    EXPECT_EQ(h->findObjectOfType<Holder>(), dialog.getComponent<Holder>());
    EXPECT_EQ(h->findObjectsOfType<Holder>().size(), 1u);
    // Passing true includes inactive objects, so the Holder on Hidden is counted too.
    EXPECT_EQ(h->findObjectsOfType<Holder>(true).size(), 2u);
    EXPECT_EQ(canvas.getComponentInChildren<Holder>(), dialog.getComponent<Holder>());
    EXPECT_EQ(canvas.getComponentsInChildren<Holder>(true).size(), 2u);
    // The search upwards begins at the object itself, which is why the dialog finds its own Holder
    // and the panel finds none.
    EXPECT_EQ(dialog.getComponentInParent<Holder>(), dialog.getComponent<Holder>());
    EXPECT_EQ(panel.getComponentInParent<Holder>(), nullptr);
}

// The query for Holder counts A and the subclass instance B but skips the disabled C, giving 2.
// The query for Special sees B alone.
TEST_F(Objects, EachVisitsLiveComponentsOfAClassAndItsSubclasses) {
    class Special : public Holder {
        TW_COMPONENT(Special)
    };
    h.add<Holder>("A");
    h.add<Special>("B");
    h.add<Holder>("C").setEnabled(false);
    int visited = 0;
    h->each<Holder>([&visited](Holder&) { ++visited; });
    EXPECT_EQ(visited, 2);
    int special = 0;
    h->each<Special>([&special](Special&) { ++special; });
    EXPECT_EQ(special, 1);
}

TEST_F(Objects, FindByTypeAfterEveryInstanceWasDestroyed) {
    // The first query comes when no instance of the class is left, the next one after a new one.
    tw::SceneObject& first = h.create("First");
    first.addComponent<Holder>();
    h->destroy(first);
    h.step();
    EXPECT_EQ(h->findObjectOfType<Holder>(), nullptr);
    auto& second = h.add<Holder>("Second");
    // An empty answer remembered from the first query would fail here. The next line asks through
    // the base class, which must find the new instance too.
    EXPECT_EQ(h->findObjectOfType<Holder>(), &second);
    EXPECT_EQ(h->findObjectOfType<tw::Component>(), &second);
}

TEST_F(Objects, HandlesReadAbsentOnceDestroyed) {
    tw::SceneObject& o = h.create("O");
    auto& holder = o.addComponent<Holder>();
    tw::Handle<tw::SceneObject> object(o);
    tw::Handle<Holder> component(holder);
    // A handle converts to one of a base class, and both must go absent together.
    tw::Handle<tw::Component> base = component;
    h->destroy(o);
    EXPECT_TRUE(object) << "destruction waits for the end of the frame";
    h.step();
    EXPECT_FALSE(object);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
}

// A game singleton kept in a static handle must not outlive its engine.
struct Singleton : public tw::Component {
    TW_COMPONENT(Singleton)
public:
    static tw::Handle<Singleton> instance;

protected:
    // Runs when the component is added to an active object, so the handle is set as soon as add
    // returns.
    void awake() override { instance = this; }
};
tw::Handle<Singleton> Singleton::instance;

// Two engines are alive inside the block, the local one and that of the fixture. When the local
// one goes, the static handle must read as absent and then accept an instance from the other
// engine.
TEST_F(Objects, StaticHandlesAreSafeAcrossEngines) {
    {
        tw::Harness first;
        first.add<Singleton>("S");
        EXPECT_TRUE(Singleton::instance);
    }
    EXPECT_FALSE(Singleton::instance);
    h.add<Singleton>("S");
    EXPECT_EQ(Singleton::instance->object().engine().find("S"), h.find("S"));
}

TEST_F(Objects, DestroyingOneComponentKeepsTheObject) {
    tw::SceneObject& o = h.create("O");
    auto& recorder = o.addComponent<Recorder>();
    o.addComponent<Holder>();
    h.step();
    twtest::journal().clear();
    // Takes effect at the end of the next frame, so that frame's fixed, update and late hooks
    // still run before disable and destroy. The Holder on the same object stays.
    h->destroy(recorder);
    h.step();
    EXPECT_EQ(twtest::journal(), (std::vector<std::string>{"O:fixed", "O:update", "O:late",
                                                           "O:disable", "O:destroy"}));
    EXPECT_EQ(o.componentCount(), 1u);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
}

TEST_F(Objects, LayersOutsideTheRangeAreRefused) {
    tw::SceneObject& o = h.create("O");
    o.setLayer(12);
    // One past the highest layer: the call is logged and the layer stays 12.
    o.setLayer(32);
    EXPECT_EQ(o.layer(), 12);
    EXPECT_EQ(h.logged("outside 0..31"), 1);
}

// Adds nothing to the fixture; it gives the copy tests a suite name of their own.
class Copies : public Objects {};

// Holder refers to its own object, a child, a child's component and an object outside the tree,
// through plain fields, lists, a nested struct and a method call. In the copy, references to Truck
// and Wheel must lead to their copies, while Outside stays the same object.
TEST_F(Copies, RemapReferencesInsideTheCopyAndKeepOutsideOnes) {
    tw::SceneObject& outside = h.create("Outside");
    tw::SceneObject& truck = h.create("Truck");
    tw::SceneObject& wheel = h.create("Wheel", &truck);
    auto& recorder = wheel.addComponent<Recorder>();
    auto& holder = truck.addComponent<Holder>();
    holder.count = 7;
    holder.names = {"a", "b"};
    holder.target = wheel;
    holder.recorder = recorder;
    holder.targets = {tw::Handle<tw::SceneObject>(outside), tw::Handle<tw::SceneObject>(truck)};
    holder.stages = {twtest::Stage{1, 2.0f, wheel, {recorder}}};
    holder.onClick = {tw::MethodCall{truck, "Holder", "Bump", {}}};
    // Not part of the data that is copied, so the copy must show 0 and not 99.
    holder.runtimeOnly = 99;
    // Differs from the position given to instantiate, to show that the given one replaces it.
    truck.transform().setPosition({1, 2, 3});

    tw::SceneObject& copy = h->instantiate(truck, {5, 0, 0}, tw::Quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Truck (Clone)");
    EXPECT_EQ(copy.transform().child(0).object().name(), "Wheel");
    tw::SceneObject& copiedWheel = copy.transform().child(0).object();
    auto* copied = copy.getComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->count, 7);
    EXPECT_EQ(copied->names, holder.names);
    EXPECT_EQ(copied->runtimeOnly, 0) << "only scene data is copied";
    EXPECT_EQ(copied->target.get(), &copiedWheel);
    EXPECT_EQ(copied->recorder.get(), copiedWheel.getComponent<Recorder>());
    EXPECT_EQ(copied->targets[0].get(), &outside);
    EXPECT_EQ(copied->targets[1].get(), &copy);
    EXPECT_EQ(copied->stages[0].startPoint.get(), &copiedWheel);
    EXPECT_EQ(copied->stages[0].watchers[0].get(), copiedWheel.getComponent<Recorder>());
    EXPECT_EQ(copied->onClick[0].target.get(), &copy);
    EXPECT_EQ(copy.transform().position(), tw::Vec3(5, 0, 0));
    // The original is untouched.
    EXPECT_EQ(holder.target.get(), &wheel);
}

TEST_F(Copies, CopyingAComponentGivesTheCopysMatchingComponent) {
    tw::SceneObject& truck = h.create("Truck");
    // Comes before the component to be copied, so removing it shifts the place of kept among the
    // components. Finding the match in the copy must allow for that.
    auto& doomed = truck.addComponent<Holder>();
    auto& kept = truck.addComponent<Holder>();
    kept.count = 3;
    h->destroy(doomed);
    h.step(); // gone now; copying a pending destroy would be just as fine
    // Given a component, instantiate copies the whole object and returns the copy's counterpart;
    // the count of 3 identifies it.
    Holder& copied = h->instantiate(kept, {0, 0, 0}, tw::Quat(1, 0, 0, 0));
    EXPECT_EQ(copied.count, 3);
    EXPECT_EQ(copied.object().name(), "Truck (Clone)");
}

TEST_F(Copies, CopyRunsItsOwnLifecycle) {
    tw::SceneObject& original = h.create("R");
    original.addComponent<Recorder>();
    h.step();
    twtest::journal().clear();
    // Awake and enable run before instantiate returns, when the copy already has its new name. No
    // frame follows, so start is absent.
    h->instantiate(original);
    EXPECT_EQ(twtest::journal(), (std::vector<std::string>{"R (Clone):awake", "R (Clone):enable"}));
}

// The copy takes over the switch of the original, so no hook runs until the copy itself is
// activated.
TEST_F(Copies, InactiveOriginalGivesInactiveCopy) {
    tw::SceneObject& original = h.create("R");
    original.setActive(false);
    original.addComponent<Recorder>();
    tw::SceneObject& copy = h->instantiate(original);
    EXPECT_FALSE(copy.activeInHierarchy());
    EXPECT_TRUE(twtest::journal().empty());
    copy.setActive(true);
    EXPECT_EQ(twtest::journal(), (std::vector<std::string>{"R (Clone):awake", "R (Clone):enable"}));
}

} // namespace
