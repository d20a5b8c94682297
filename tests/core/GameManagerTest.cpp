/*
 * Checks the amount texts, power groups, paint looks and power sums of the game manager, and the
 * rule that a singleton component exists once per engine. The pure functions run from tables that
 * pair an input with its expected result. The singleton tests take a live engine and scene from
 * EngineFixture, build objects in them, and let a frame or an immediate destruction pass before
 * they look again. The other manager tests fill a Catalogue first, since the manager finds its
 * levels and looks there.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Singleton.h"
#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"

using Controller::GameManager;

namespace {

// Thousands start at 10000, millions at 1000000 with two decimals, one decimal from ten million
// on, and billions already at 100 million, which is why that row reads 0.1b.
TEST(FormatAmount, TruncatesInsteadOfRoundingAndPicksTheUnit) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {9999, "9999"},
        {9998.5, "9998"},   // half to the even neighbour
        {9999.5, "10.0k"},  // ... which may cross into thousands
        {2.5, "2"},
        {3.5, "4"},
        {-2.5, "-2"},
        {-25000, "-25000"},  // negatives stay whole numbers
        {10000, "10.0k"},
        {12399, "12.3k"},  // truncated, not rounded
        {999999, "999.9k"},
        {1000000, "1.00m"},
        {1234567, "1.23m"},
        {1999999, "1.99m"},
        {9999999, "9.99m"},
        {10000000, "10.0m"},
        {12345678, "12.3m"},
        {99999999, "99.9m"},
        {100000000, "0.1b"},
        {999999999, "1.0b"},  // 0.99 shown with one decimal rounds up
        {12345678901, "12.3b"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::formatAmount(c.amount), c.text) << c.amount;
}

// Every band is probed at its last power and at the next one up, so a limit that moves by one
// fails: 3750 is group 1 and 3751 is group 2.
TEST(VehiclePowerGroup, BandsEndAtTheirLastPowerAndAboveTheTopIsZero) {
    struct Case {
        int power, group;
    } cases[] = {
        {-5, 1},      {0, 1},     {3750, 1},  // zero and negative powers fall in group 1
        {3751, 2},    {4900, 2},  {4901, 3},  {6250, 3},  {6251, 4},
        {7800, 4},    {7801, 5},  {9550, 5},  {9551, 6},  {11500, 6},
        {11501, 7},   {13650, 7}, {13651, 8}, {16000, 8}, {16001, 0},  // not 9
        {1000000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::GetVehiclePowerGroup(c.power), c.group) << c.power;
}

// A single-instance component for the tests.
class Service : public Controller::Singleton<Service> {
  public:
    static constexpr const char* kTypeName = "Service";
    // The flag goes straight to the base; passing true asks for an instance that outlives scene
    // changes, as the Holder case below does.
    explicit Service(bool dontDestroy = false) : Singleton(dontDestroy) {}
};

using SingletonTest = EngineFixture;

TEST_F(SingletonTest, ASecondInstanceDestroysItselfAndTheFirstStays) {
    auto& first = scene->CreateRoot("First").AddComponent<Service>();
    auto& second = scene->CreateRoot("Second").AddComponent<Service>();
    EXPECT_TRUE(second.isDuplicate());
    EXPECT_FALSE(first.isDuplicate());
    EXPECT_EQ(&Service::Instance(engine), &first);
    // The duplicate is marked as soon as it is added, but its object is gone only after a frame,
    // so second must not be used past this point.
    engine.RunFrame(0.02f);
    EXPECT_EQ(engine.Find("Second"), nullptr);
    EXPECT_NE(engine.Find("First"), nullptr);
}

TEST_F(SingletonTest, InstanceMakesOneWhenNoneExistsAndKeepsSurvivorsAlive) {
    Service& made = Service::Instance(engine);
    EXPECT_EQ(made.gameObject().name(), "Service");
    EXPECT_EQ(&Service::Instance(engine), &made);

    // A separate engine has its own instance: the one made above belongs to the first engine and
    // must not be returned here.
    engine::Engine other;
    other.RegisterScene("S", [](engine::Scene& s) {
        // Kept starts as a child on purpose, so the null parent checked below shows that it was
        // moved to the root.
        s.CreateRoot("Holder").AddChild("Kept").AddComponent<Service>(true);
    });
    other.LoadSceneNow("S");
    Service& kept = Service::Instance(other);
    EXPECT_TRUE(kept.gameObject().survivesSceneChanges());
    EXPECT_EQ(kept.gameObject().parent(), nullptr);  // detached to survive
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedOnNextLookUp) {
    Service& first = Service::Instance(engine);
    engine.DestroyImmediate(first.gameObject());
    Service& second = Service::Instance(engine);
    EXPECT_FALSE(second.gameObject().isDestroyed());
}

TEST_F(SingletonTest, RacingCartLookUpsPreferThePlaceholderThenTheClone) {
    Controller::Catalogue empty;
    auto& gmObject = scene->CreateRoot("GM");
    gmObject.SetActive(false);  // no start-up: it would load a profile
    auto& gm = gmObject.AddComponent<GameManager>(empty);
    EXPECT_EQ(gm.GetRacingCartRoot(), nullptr);
    auto& holder = scene->CreateRoot("racing_cart_root");
    auto& placeholder = holder.AddChild("cart_root");
    EXPECT_EQ(gm.GetRacingCartRoot(), &placeholder);
    // Destroyed at once and not at the end of a frame, so the next look-up can no longer meet the
    // placeholder.
    engine.DestroyImmediate(placeholder);
    auto& clone = holder.AddChild("cart_root(Clone)");
    EXPECT_EQ(gm.GetRacingCartRoot(), &clone);
}

TEST(PlayerMaterials, TakeTheLookOfTheProfilesPaintsAndKeepTheirIdentity) {
    Controller::Catalogue catalogue;
    auto paint = [](const char* id, const char* material) {
        auto m = std::make_shared<Controller::PurchasableMaterial>();
        m->MaterialId = id;
        m->Material = material;
        return m;
    };
    catalogue.MainBodyMaterials = {paint("MainBodyStandard", "white"), paint("MainBodyRed", "red")};
    catalogue.SecondaryBodyMaterials = {paint("SecondaryBodyStandard", "white")};
    catalogue.materialLooks["white"] = {.color = {1, 1, 1, 1}};
    catalogue.materialLooks["red"] = {.color = {1, 0, 0, 1}, .metallic = 0.5f, .smoothness = 0.8f};
    GameManager gm(catalogue);
    gm.player = std::make_shared<Controller::Player>();
    auto shared = gm.PlayerMainBodyMaterial;  // what every cart part holds

    gm.player->configuration->MainBodyMaterialId = "MainBodyRed";
    gm.setPlayerMaterials();
    // The look is written into the existing material object; a new object would leave the holders
    // of the old pointer with the old paint.
    EXPECT_EQ(gm.PlayerMainBodyMaterial, shared);
    EXPECT_EQ(shared->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(shared->metallic, 0.5f);

    gm.player->configuration->MainBodyMaterialId = "NoSuchPaint";
    gm.setPlayerMaterials();
    EXPECT_EQ(shared->color, (engine::Color{1, 0, 0, 1}));  // left as it was
}

TEST(VehiclePower, SumsTheItemPowersOfTheFourLevelsAndRejectsBadIndices) {
    Controller::Catalogue catalogue;
    auto add = [](auto& list, int power) {
        // The list arrives as a reference, so decay strips that first; its value_type is a shared
        // pointer and element_type the level record, which lets one lambda fill four differently
        // typed lists.
        auto level =
            std::make_shared<typename std::decay_t<decltype(list)>::value_type::element_type>();
        level->ItemPower = power;
        list.push_back(level);
    };
    add(catalogue.BodyLevels, 1000);
    add(catalogue.EngineLevels, 200);
    add(catalogue.TireLevels, 30);
    add(catalogue.AfterBurnerLevels, 4);
    add(catalogue.BodyLevels, 5000);
    GameManager gm(catalogue);
    // Each level fills its own decimal digit, 1000 + 200 + 30 + 4 = 1234, so a level left out or
    // counted twice shows in the sum.
    EXPECT_EQ(gm.GetVehiclePower(Controller::Configuration(0, 0, 0, 0, "", "", "")), 1234);
    EXPECT_EQ(gm.GetVehiclePower(Controller::Configuration(1, 0, 0, 0, "", "", "")), 5234);
    // Two body levels exist, so index 2 is the first one past the end.
    EXPECT_THROW(gm.GetVehiclePower(Controller::Configuration(2, 0, 0, 0, "", "", "")),
                 std::out_of_range);
    EXPECT_THROW(gm.GetVehiclePower(Controller::Configuration(0, -1, 0, 0, "", "", "")),
                 std::out_of_range);
}

}  // namespace
