/*
 * Exercises the tree of game objects: finding them, switching them off, destroying them, computing
 * world poses and loading scenes. Tests build small trees under the fixture's scene, change one
 * object and look at the effect on its relatives or on engine-wide searches. Objects are held by
 * reference, so a reference must not be used once its object has really been removed. Removal and
 * additive loading both take effect as frames pass, which makes the position of the Frames calls
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class SceneTree : public EngineFixture {};

TEST_F(SceneTree, GlobalLookUpsSeeActiveObjectsOnly) {
    GameObject& root = scene->CreateRoot("Root");
    GameObject& child = root.AddChild("Child");
    child.SetTag("Track");
    EXPECT_EQ(engine.Find("Child"), &child);
    EXPECT_EQ(engine.FindWithTag("Track"), &child);

    // Switching off the root is enough to hide the child, though the child's own flag is
    // untouched: global searches go by the state of the whole chain of parents.
    root.SetActive(false);
    EXPECT_EQ(engine.Find("Child"), nullptr);
    EXPECT_EQ(engine.FindWithTag("Track"), nullptr);
    EXPECT_TRUE(engine.FindGameObjectsWithTag("Track").empty());
}

TEST_F(SceneTree, ChildPathLookUpsSeeInactiveObjects) {
    GameObject& root = scene->CreateRoot("Background");
    GameObject& buttons = root.AddChild("Buttons");
    GameObject& race = buttons.AddChild("RaceButton");
    buttons.SetActive(false);

    EXPECT_EQ(root.FindChild("Buttons/RaceButton"), &race);
    EXPECT_EQ(engine.FindPath("Background/Buttons/RaceButton"), &race);
    // The two look-ups differ on a missing path: FindChild answers null, so callers must check,
    // while RequireChild throws.
    EXPECT_EQ(root.FindChild("Buttons/Missing"), nullptr);
    EXPECT_THROW(root.RequireChild("Buttons/Missing"), std::runtime_error);
    // The button's own switch is still on, but its parent is off, so the two flags disagree here.
    EXPECT_FALSE(race.activeInHierarchy());
    EXPECT_TRUE(race.activeSelf());
}

struct Marker : engine::Component {};
struct Other : engine::Component {};

TEST_F(SceneTree, ARequiredComponentThatIsMissingNamesTheObjectsPathAndTheType) {
    GameObject& holder = scene->CreateRoot("RacingCanvas").AddChild("Timer");
    Marker& marker = holder.AddComponent<Marker>();
    EXPECT_EQ(&RequireComponent<Marker>(holder), &marker);
    // A try block is used because the message itself is checked. ADD_FAILURE covers the case where
    // nothing is thrown, which would otherwise pass silently.
    try {
        RequireComponent<Other>(holder);
        ADD_FAILURE() << "a missing component was not reported";
    } catch (const std::runtime_error& error) {
        // The text includes the full type name with its namespace, so moving or renaming Other
        // changes the expected message.
        EXPECT_STREQ(error.what(),
                     "scene object \"RacingCanvas/Timer\" has no (anonymous namespace)::Other "
                     "component");
    }
}

TEST_F(SceneTree, InstancesOfTemplatesAreNamedClone) {
    engine.RegisterTemplate("cart_root", [](GameObject& root) { root.AddChild("CenterOfMass"); });
    GameObject& holder = scene->CreateRoot("racing_cart_root");
    GameObject& cart = engine.Instantiate("cart_root", &holder);
    EXPECT_EQ(cart.name(), "cart_root(Clone)");
    EXPECT_EQ(holder.FindChild("cart_root(Clone)/CenterOfMass")->name(), "CenterOfMass");
    EXPECT_THROW(engine.Instantiate("no_such_template"), std::runtime_error);
}

TEST_F(SceneTree, DestroyWaitsForTheEndOfTheFrameAndImmediateDoesNot) {
    GameObject& root = scene->CreateRoot("Root");
    GameObject& a = root.AddChild("A");
    GameObject& b = root.AddChild("B");
    // Destroy marks the object at once but leaves it among its parent's children until the frame
    // ends. DestroyImmediate below unlinks within the call, with no frame needed.
    engine.Destroy(a);
    EXPECT_TRUE(a.isDestroyed());
    EXPECT_EQ(root.children().size(), 2u);  // still readable this frame
    Frames(1);
    EXPECT_EQ(root.children().size(), 1u);

    engine.DestroyImmediate(b);
    EXPECT_TRUE(root.children().empty());
}

TEST_F(SceneTree, WorldPoseFollowsParents) {
    GameObject& parent = scene->CreateRoot("Parent");
    parent.transform().SetLocalPosition({0, 0, 10});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& child = parent.AddChild("Child");
    child.transform().SetLocalPosition({0, 0, 1});

    // A yaw of 90 degrees turns the child's local z onto world x, so its offset (0, 0, 1) becomes
    // (1, 0, 0). Added to the parent's (0, 0, 10), that gives (1, 0, 10).
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.z, 10, 1e-5);

    // The child's version has to change although only its parent is moved. Code that compares
    // versions to spot movement would otherwise miss it.
    uint64_t before = child.transform().Version();
    parent.transform().SetPosition({5, 0, 0});
    EXPECT_NE(child.transform().Version(), before);

    // A world position has to be converted into the parent's space. With the parent at (5, 0, 0)
    // and turned by 90 degrees, the world origin is local (0, 0, -5); storing the zeros
    // unconverted would put the child at (5, 0, 0).
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child.transform().position().z, 0, 1e-5);
}

TEST_F(SceneTree, KeptWorldPosesFollowEveryChangeAboveThem) {
    GameObject& a = scene->CreateRoot("A");
    GameObject& b = a.AddChild("B");
    GameObject& c = b.AddChild("C");
    b.transform().SetLocalPosition({0, 1, 0});
    c.transform().SetLocalPosition({0, 0, 2});
    // This read matters beyond its own check: it makes the pose be worked out before the parents
    // change, so a stale result would show in the checks below.
    EXPECT_EQ(c.transform().position(), (Vector3{0, 1, 2}));  // now kept

    a.transform().SetLocalPosition({10, 0, 0});  // two levels up
    EXPECT_EQ(c.transform().position(), (Vector3{10, 1, 2}));
    a.transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(c.transform().position(), (Vector3{10, 2, 2}));  // b's offset scaled by a

    GameObject& d = scene->CreateRoot("D");
    d.transform().SetLocalPosition({0, 0, 100});
    // Without keeping the world pose, c carries its local offset (0, 0, 2) over to d at z = 100,
    // which gives 102.
    c.SetParent(&d, /*keepWorldPose=*/false);
    EXPECT_EQ(c.transform().position(), (Vector3{0, 0, 102}));
}

TEST_F(SceneTree, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 0, 350}, {300, 45, 0}, {0, 180, 0}};
    for (Vector3 e : cases) {
        // The angles may come back as a different but equal set, such as a pitch of 300 returned
        // as -60, so rotations are compared and not angles. A quaternion and its negative are the
        // same rotation, hence the absolute value: a dot product of 1 or -1 both mean a match.
        Vector3 back = engine::Quaternion::Euler(e).EulerAngles();
        engine::Quaternion q1 = engine::Quaternion::Euler(e), q2 = engine::Quaternion::Euler(back);
        float dot = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(SceneTree, SurvivorsLeaveTheirSceneAndStayFindable) {
    GameObject& root = scene->CreateRoot("GAMEMANAGER");
    root.DontDestroyOnLoad();
    EXPECT_TRUE(root.survivesSceneChanges());
    EXPECT_TRUE(scene->roots().empty());
    EXPECT_EQ(engine.Find("GAMEMANAGER"), &root);
    // The object has left the scene's roots, so switching those off must no longer reach it.
    scene->SetRootsActive(false);
    EXPECT_TRUE(root.activeInHierarchy());
}

TEST_F(SceneTree, AdditiveLoadsReportProgressAcrossFrames) {
    int built = 0;
    engine.RegisterScene("Garage", [&](engine::Scene& s) {
        ++built;
        s.CreateRoot("GarageEventSystem");
    });
    // Loading is spread over two frames: progress is 0 after the call and 0.5 after one frame, and
    // the builder runs in the second, when the load is done. An unknown name, by contrast, throws
    // straight from the call.
    auto load = engine.LoadSceneAdditive("Garage");
    EXPECT_EQ(load->progress(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(load->progress(), 0.5f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(built, 0);
    Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(built, 1);
    EXPECT_NE(engine.Find("GarageEventSystem"), nullptr);
    EXPECT_THROW(engine.LoadSceneAdditive("Nowhere"), std::runtime_error);
}

}  // namespace
