// The object catalogue: page switching with its counts and "box_pages" reports, tab colours, selection frames,
// the three "new" badges over their preference keys, the hand-over to the gravity gun, and the reward-icon tool.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/io/Json.h"
#include "engine/ui/Image.h"
#include "monetization/AnalyticsEvents.h"
#include "monetization/BoxPageName.h"
#include "monetization/ObjectButtonRewardManager.h"
#include "tests/support/EngineTest.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/GravityGun.h"
#include "world/props/PropScript.h"
#include "world/ui/BoxButtonNotificationIconManager.h"
#include "world/ui/ChangeRewardIconsScript.h"
#include "world/ui/NotificationControllerForCategoryButton.h"
#include "world/ui/ObjButtonActivationScript.h"
#include "world/ui/ObjectsContainerScript.h"

using namespace engine;

namespace {

// Checks the object catalogue against small scenes built in code, with preferences as the shared
// state and analytics reports caught in a list. The base fixture empties the preferences and
// installs the sink before a test builds anything, and undoes both before the engine shuts down.
// One derived fixture builds a closed five-page panel for the page counts; another builds a grid
// of button states, one catalogue for each, and compares the badges with rules written out
// separately. Tests that need no prepared scene build their few objects themselves. Starting keys
// are written before the scene loads.
class CatalogueTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Counts are absolute numbers in the tests, so a key left by an earlier test would shift
        // them.
        Prefs::DeleteAll();
        AnalyticsEvents::SetSink([this](std::string_view name, const Json& parameters) {
            events.emplace_back(std::string(name), parameters);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        AnalyticsEvents::SetSink({});
        Prefs::DeleteAll();
        EngineTest::TearDown();
    }
    /// An object button with its frame and badge (both hidden), under `parent`.
    static SceneObject* Button(SceneObject* parent, const std::string& name, bool isNew) {
        SceneObject* button = SceneObject::Create(name, parent ? &parent->transform : nullptr);
        auto* script = button->AddComponent<ObjButtonActivationScript>();
        script->isNew = isNew;
        SceneObject* frame = SceneObject::Create("Frame", &button->transform);
        frame->SetActive(false);
        SceneObject* badge = SceneObject::Create("Badge", &button->transform);
        badge->SetActive(false);
        script->_highlightFrame = frame;
        script->notification_icon = badge;
        return button;
    }
    // Works only for objects made by Button(); a plain object has no ObjButtonActivationScript to
    // look through.
    static SceneObject* FrameOf(SceneObject* button) {
        return button->GetComponent<ObjButtonActivationScript>()->_highlightFrame.Get();
    }
    static SceneObject* BadgeOf(SceneObject* button) {
        return button->GetComponent<ObjButtonActivationScript>()->notification_icon.Get();
    }
    int Reports() const { return static_cast<int>(events.size()); }

    // Reports in order of arrival. The name is copied into a string because the sink receives only
    // a view of it.
    std::vector<std::pair<std::string, Json>> events;
};

// ---- Pages ----

class CataloguePagesTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // A stored count of 2 makes the first opening give 3, which tells continuing an old count
        // apart from starting a new one.
        Prefs::SetInt("NextBotsPage", 2);
        SceneManager::LoadNow("Map", [this](Scene& scene) {
            panel = scene.CreateObject("Catalogue");
            catalogue = panel->AddComponent<ObjectsContainerScript>();
            // The null entry becomes a page without a BoxPageName component. The two spellings of
            // "undefined" are separate preference keys, and both must be kept out of the reports.
            const char* names[] = {"NextBotsPage", nullptr, "Undefined", "undefined", "VehiclesPage"};
            for (const char* name : names) {
                SceneObject* page = SceneObject::Create(name ? name : "Unnamed", &panel->transform);
                if (name) page->AddComponent<BoxPageName>()->page_name = name;
                page->SetActive(false);
                catalogue->scrolls.emplace_back(page);
            }
            // Taken from the filled list, so it has to follow the loop.
            catalogue->_nextbots_scroll = catalogue->scrolls[0];
            catalogue->_index_of_next_page_after_nextbots = 1;
            panel->SetActive(false);  // created on its first opening
        });
    }
    // Reads each page's own flag, not its state in the hierarchy, so a closed panel does not make
    // its pages look hidden.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (auto& page : catalogue->scrolls) shown.push_back(page->ActiveSelf());
        return shown;
    }

    SceneObject* panel = nullptr;
    ObjectsContainerScript* catalogue = nullptr;
};

// A frame with the panel closed must report nothing. The first activation then raises the stored 2
// to 3, logs key and count joined together, sends one report and shows page 0 alone. Closing and
// opening again leaves the count at 3.
TEST_F(CataloguePagesTest, TheFirstOpeningOfThePanelCountsTheFirstPageAndShowsTheNextbots) {
    Step();
    EXPECT_EQ(Reports(), 0);
    Log::Capture log;
    panel->SetActive(true);
    EXPECT_EQ(Prefs::GetInt("NextBotsPage"), 3);
    EXPECT_TRUE(log.Contains("NextBotsPage3"));
    ASSERT_EQ(Reports(), 1);
    EXPECT_EQ(events[0].first, "box_pages");
    EXPECT_EQ(events[0].second, Json({{"NextBotsPage", 3}}));
    EXPECT_EQ(Shown(), std::vector<bool>({true, false, false, false, false}));
    panel->SetActive(false);
    panel->SetActive(true);  // only the first activation creates the panel
    EXPECT_EQ(Prefs::GetInt("NextBotsPage"), 3);
}

TEST_F(CataloguePagesTest, EachPageShownAloneIsCountedUnderItsNameAndReportedUnlessUndefined) {
    panel->SetActive(true);
    // Opening the panel has already sent a report for page 0; dropping it leaves only those of the
    // page switches below.
    events.clear();
    struct Case {
        int page;
        const char* key;  ///< nullptr: not counted
        int count;
        bool reported;
    };
    // The rows run in order on one set of preferences, so the counts build up. Page 4 comes twice
    // in a row and gives 1, then 2: showing the page already shown counts again. Page 0 ends at 4,
    // from the stored 2, the opening and this last row.
    const Case cases[] = {
        {1, nullptr, 0, false}, {2, "Undefined", 1, false}, {3, "undefined", 1, false},
        {4, "VehiclesPage", 1, true}, {4, "VehiclesPage", 2, true}, {0, "NextBotsPage", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const int before = Reports();
        Log::Capture log;
        catalogue->TurnOnExactPage(c.page);
        std::vector<bool> expected(5, false);
        expected[c.page] = true;
        EXPECT_EQ(Shown(), expected);
        if (c.key) {
            EXPECT_EQ(Prefs::GetInt(c.key), c.count);
        }
        EXPECT_EQ(Reports(), before + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(events.back().second, Json({{c.key, c.count}}));
            EXPECT_TRUE(log.Contains(std::string(c.key) + std::to_string(c.count)));
        }
    }
    // The page without a BoxPageName must not fall back on its object's name as a key.
    EXPECT_FALSE(Prefs::HasKey("Unnamed"));

    Log::Capture log;
    catalogue->TurnOnExactPage(5);  // no such page: logged, nothing changes
    catalogue->TurnOnExactPage(-1);
    // Page 0 is still the one shown by the last row, so a bad index must be rejected before any
    // page is hidden. The two calls leave one log entry each.
    EXPECT_EQ(Shown(), std::vector<bool>({true, false, false, false, false}));
    EXPECT_EQ(log.Entries().size(), 2u);
}

// The panel stays closed here, so no page view mixes with the reports. Three calls give two
// reports, since "Undefined" is counted but not sent; events[1] is therefore the second press,
// with count 2.
TEST_F(CataloguePagesTest, BuildModeOpeningsAreCountedAndReportedLikePages) {
    Log::Capture log;
    catalogue->BuildModeOpened("BuildModeButton");
    catalogue->BuildModeOpened("BuildModeButton");
    catalogue->BuildModeOpened("Undefined");
    EXPECT_EQ(Prefs::GetInt("BuildModeButton"), 2);
    EXPECT_EQ(Prefs::GetInt("Undefined"), 1);
    ASSERT_EQ(Reports(), 2);
    EXPECT_EQ(events[1].second, Json({{"BuildModeButton", 2}}));
    EXPECT_TRUE(log.Contains("BuildModeButton2"));
}

TEST_F(CatalogueTest, TheChosenTabTakesTheEnableColourAndTheOthersTheDisableColour) {
    auto* catalogue = SceneObject::Create("Catalogue")->AddComponent<ObjectsContainerScript>();
    catalogue->_colorEnableCategoryButtons = Color(1, 0.8f, 0, 1);
    catalogue->_colorDisableCategoryButtons = Color(0.3f, 0.3f, 0.3f, 1);
    std::vector<Image*> tabs;
    for (int i = 0; i < 3; ++i) {
        SceneObject* tab = SceneObject::Create("Tab" + std::to_string(i));
        tabs.push_back(tab->AddComponent<Image>());
        catalogue->categoryButtons.emplace_back(tab);
    }
    // The middle tab is chosen so that there is a tab to dim on either side of it. The method
    // takes the tab's object, while the colour sits on its Image.
    catalogue->HighlightCategoryButton(&tabs[1]->Owner());
    EXPECT_EQ(tabs[0]->color, catalogue->_colorDisableCategoryButtons);
    EXPECT_EQ(tabs[1]->color, catalogue->_colorEnableCategoryButtons);
    EXPECT_EQ(tabs[2]->color, catalogue->_colorDisableCategoryButtons);
}

// ---- Badges ----

/// One button with its own tab and its own catalogue with a HUD button, for one combination of keys.
struct BadgeCase {
    int featureKey;  ///< preference under the bare name: 0 (missing), 1, or 2 (two rewarded ads)
    bool seen;       ///< name + "ButtonNewCheck" holds 1
    bool isNew;
    bool active;     ///< the button itself is active
    // The pointers are filled in while the scene is built; the fields above them are the inputs of
    // the case.
    SceneObject* button = nullptr;
    NotificationControllerForCategoryButton* tab = nullptr;
    BoxButtonNotificationIconManager* hud = nullptr;
    ObjectsContainerScript* catalogue = nullptr;

    // Serves as object name and as preference key, so each combination needs its own text or cases
    // would share keys. For example, key 2, seen, new and inactive gives "Button k2 seen new
    // hidden".
    std::string Name() const {
        return "Button k" + std::to_string(featureKey) + (seen ? " seen" : "") + (isNew ? " new" : "") +
               (active ? "" : " hidden");
    }
    // What each badge shows, from the rules: the button's badge until selected, the tab's while a listed
    // button is active and unseen (listed at creation unless its feature key is exactly 1), the HUD button's
    // while a new button's feature was never used.
    bool ButtonBadge() const { return isNew && !seen && active; }
    // Keys 0 and 2 list the button and 1 does not. Neither the seen key nor the button's active
    // state matters, so a hidden button is listed too.
    bool Listed() const { return isNew && featureKey != 1; }
    bool TabBadge() const { return Listed() && active && !seen; }
    // Leaves out seen and active: a new button that is hidden or already selected still lights the
    // HUD badge while its feature key is missing.
    bool HudBadge() const { return isNew && featureKey < 1; }
};

class CatalogueBadgesTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // Gives 3 x 2 x 2 x 2 = 24 cases. The vector is complete before the scene is built, and
        // the builder then writes its pointers into these same elements.
        for (int key : {0, 1, 2})
            for (bool seen : {false, true})
                for (bool isNew : {false, true})
                    for (bool active : {false, true}) cases.push_back({key, seen, isNew, active});
        for (BadgeCase& c : cases) {
            // Key 0 is not written at all, so those cases test a missing preference and not a
            // stored zero.
            if (c.featureKey) Prefs::SetInt(c.Name(), c.featureKey);
            if (c.seen) Prefs::SetInt(c.Name() + "ButtonNewCheck", 1);
        }
        SceneManager::LoadNow("Map", [this](Scene& scene) {
            for (BadgeCase& c : cases) {
                SceneObject* box = scene.CreateObject("Catalogue");
                c.catalogue = box->AddComponent<ObjectsContainerScript>();
                SceneObject* page = SceneObject::Create("Page", &box->transform);
                c.button = Button(page, c.Name(), c.isNew);
                // Only the button is switched off; its page and catalogue stay active, so the tab
                // can still find it under the page.
                c.button->SetActive(c.active);
                c.catalogue->allObjButtons.emplace_back(c.button);

                SceneObject* tab = scene.CreateObject("Tab");
                c.tab = tab->AddComponent<NotificationControllerForCategoryButton>();
                c.tab->buttons_parent_obj = page;
                // Unlike the button's badge, the tab's and the HUD button's badges are not hidden
                // here, so finding one off shows that its script put it out.
                c.tab->notification_icon = SceneObject::Create("TabBadge", &tab->transform);

                SceneObject* hud = scene.CreateObject("BoxButton");
                c.hud = hud->AddComponent<BoxButtonNotificationIconManager>();
                c.hud->object_container = box;
                c.hud->notification_icon = SceneObject::Create("HudBadge", &hud->transform);
            }
        });
        Step();
    }
    std::vector<BadgeCase> cases;
};

TEST_F(CatalogueBadgesTest, EachBadgeReadsItsOwnKey) {
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.Name());
        EXPECT_EQ(BadgeOf(c.button)->ActiveSelf(), c.ButtonBadge());
        EXPECT_EQ(c.tab->buttons.size(), c.Listed() ? 1u : 0u);
        EXPECT_EQ(c.tab->notification_icon->ActiveSelf(), c.TabBadge());
        EXPECT_EQ(c.tab->isNotificationOn, c.TabBadge());
        EXPECT_EQ(c.hud->notification_icon->ActiveSelf(), c.HudBadge());
        EXPECT_EQ(c.hud->isNotificationOn, c.HudBadge());
    }
}

// Selection writes the seen key and leaves the feature key alone, which is why the HUD badge keeps
// its first state. Inactive buttons are skipped, and their own and their tabs' badges were off
// from the start. Each tab has at most one listed button, so one selection is enough to put it
// out.
TEST_F(CatalogueBadgesTest, SelectingANewButtonPutsItsBadgeAndItsTabsOutButNotTheHudButtons) {
    for (BadgeCase& c : cases) {
        if (!c.active) continue;
        SCOPED_TRACE(c.Name());
        c.catalogue->TurnOnHighlight(c.button);
        EXPECT_TRUE(FrameOf(c.button)->ActiveSelf());
        EXPECT_EQ(Prefs::HasKey(c.Name() + "ButtonNewCheck"), c.isNew || c.seen);  // only new buttons write it
    }
    // The tab and HUD badges are compared after a further frame, while the frames and the keys are
    // checked right after the call.
    Step();
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.Name());
        EXPECT_FALSE(BadgeOf(c.button)->ActiveSelf());
        EXPECT_FALSE(c.tab->notification_icon->ActiveSelf());
        EXPECT_EQ(c.hud->notification_icon->ActiveSelf(), c.HudBadge());
    }
}

TEST_F(CatalogueBadgesTest, TheHudBadgeGoesOutOnceEveryNewButtonsFeatureWasUsedHoweverOften) {
    // Raises the keys 0, 1 and 2 to 1, 2 and 3, so no feature counts as unused. Listed() still
    // uses the starting key: a case going from 0 to 1 stays in its tab's list, and one going from
    // 1 to 2 does not join it.
    for (const BadgeCase& c : cases) AnalyticsEvents::Count(c.Name());  // one more rewarded ad for each
    Step();
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.Name());
        EXPECT_FALSE(c.hud->notification_icon->ActiveSelf());
        EXPECT_EQ(c.tab->buttons.size(), c.Listed() ? 1u : 0u);  // the tab's list was made at creation
    }
}

// ---- Frames and the hand-over ----

TEST_F(CatalogueTest, HighlightShowsOneFrameAndNoButtonClearsThemAllWithoutWritingKeys) {
    auto* catalogue = SceneObject::Create("Catalogue")->AddComponent<ObjectsContainerScript>();
    SceneObject* plain = Button(nullptr, "Plain", false);
    SceneObject* fresh = Button(nullptr, "Fresh", true);
    SceneObject* card = SceneObject::Create("AssetCard");  // asset cards carry no frame
    // The card has no ObjButtonActivationScript, so the walk over the list must pass over such an
    // entry without failing.
    for (SceneObject* b : {plain, fresh, card}) catalogue->allObjButtons.emplace_back(b);

    catalogue->TurnOnHighlight(plain);
    EXPECT_TRUE(FrameOf(plain)->ActiveSelf());
    EXPECT_FALSE(Prefs::HasKey("PlainButtonNewCheck"));
    catalogue->TurnOnHighlight(fresh);
    EXPECT_FALSE(FrameOf(plain)->ActiveSelf());
    EXPECT_TRUE(FrameOf(fresh)->ActiveSelf());
    EXPECT_EQ(Prefs::GetInt("FreshButtonNewCheck"), 1);

    // The selection above wrote the key and put the badge out. Both are reset by hand, so that a
    // write or a badge change made by the null call would show.
    Prefs::DeleteAll();
    BadgeOf(fresh)->SetActive(true);
    catalogue->TurnOnHighlight(nullptr);
    EXPECT_FALSE(FrameOf(plain)->ActiveSelf());
    EXPECT_FALSE(FrameOf(fresh)->ActiveSelf());
    EXPECT_TRUE(BadgeOf(fresh)->ActiveSelf());  // clearing frames changes no badge
    EXPECT_FALSE(Prefs::HasKey("FreshButtonNewCheck"));
}

// The bench has a PropScript, and the gun must end up with the type "prop" for it. The test starts
// with the hammer in hand and the gun inactive, so the switch has to come from the catalogue.
TEST_F(CatalogueTest, PickingATemplateSwitchesToTheGravityGunFirstThenHandsItOver) {
    SceneObject* player = SceneObject::Create("Player");
    auto* weapons = player->AddComponent<ChoosingWeapon>();
    SceneObject* hammer = SceneObject::Create("hammer", &player->transform);
    SceneObject* gunObject = SceneObject::Create("GravityGun", &player->transform);
    auto* gun = gunObject->AddComponent<GravityGun>();
    weapons->weapons = {hammer, gunObject};
    weapons->Switch_Cur_Weapon("hammer");
    ASSERT_FALSE(gunObject->ActiveSelf());

    auto* catalogue = SceneObject::Create("Catalogue")->AddComponent<ObjectsContainerScript>();
    catalogue->_gravity_gun = gun;
    SceneObject* bench = SceneManager::TemplateScene().CreateObject("Bench");
    bench->AddComponent<PropScript>();

    // Puts the gun in the deferred state, so that the hand-over ends it and raises
    // OnNoDeferredCreation. The listener notes the tool at that very moment: handing over before
    // switching would record "hammer", and no event at all would leave the text empty.
    gun->SetDeferredCreationObject();
    std::string toolWhenHandedOver;
    gun->OnNoDeferredCreation.Add([&] { toolWhenHandedOver = weapons->cur_Weapon_name; });
    catalogue->SetObjectForSpawn(bench);
    EXPECT_EQ(toolWhenHandedOver, "GravityGun");
    EXPECT_TRUE(gunObject->ActiveSelf());
    EXPECT_FALSE(hammer->ActiveSelf());
    EXPECT_EQ(gun->_object_for_spawn.Get(), bench);
    EXPECT_EQ(gun->type_of_mob, "prop");
}

TEST_F(CatalogueTest, TheRewardIconToolClearsEachRewardImageAndHangsTheNewIconUnderIt) {
    SceneObject* container = SceneObject::Create("Buttons");
    // Moves the container off the origin to tell local from world placement. A copy that kept the
    // pattern's world position would end up at local x = 1 - 5 = -4 instead of 1.
    container->transform.SetPosition({5, 0, 0});
    auto* tool = container->AddComponent<ChangeRewardIconsScript>();
    SceneObject* pattern = SceneObject::Create("NewIcon");
    pattern->transform.SetLocalPosition({1, 2, 0});
    pattern->transform.SetLocalScale({0.5f, 0.5f, 1});
    tool->newRewardIcon = pattern;
    tool->transparentRewardIcon = SceneObject::Create("Clear")->AddComponent<Image>();
    // An alpha of 0.25 on white cannot be confused with the (0, 0, 0, 0) that ChangeIcon leaves
    // behind.
    tool->transparentRewardIcon->color = Color(1, 1, 1, 0.25f);

    // Builds a button with a reward image and returns that image. The optional child decides
    // whether ChangeIcon has a place for the new icon.
    const auto rewarded = [&](const std::string& name, bool withChild) {
        SceneObject* button = SceneObject::Create(name, &container->transform);
        SceneObject* icon = SceneObject::Create("RewardIcon", &button->transform);
        icon->AddComponent<Image>();
        if (withChild) SceneObject::Create("Play", &icon->transform);
        button->AddComponent<ObjectButtonRewardManager>()->reward_icon = icon;
        return icon;
    };
    SceneObject* withChild = rewarded("A", true);
    SceneObject* bare = rewarded("B", false);
    SceneObject* plain = Button(container, "C", false);

    // Both reward images lose their colour, but the copy goes under the image's first child, not
    // under the image itself. The bare image has no child, so it is cleared and gets no copy.
    tool->ChangeIcon();
    for (SceneObject* icon : {withChild, bare}) EXPECT_EQ(icon->GetComponent<Image>()->color, Color(0, 0, 0, 0));
    SceneObject* play = &withChild->transform.GetChild(0)->Owner();
    ASSERT_EQ(play->transform.Children().size(), 1u);
    const Transform& copy = *play->transform.GetChild(0);
    EXPECT_EQ(copy.LocalPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(copy.LocalScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(bare->transform.Children().size(), 0u);
    // The two children are the frame and the badge that Button() made.
    EXPECT_EQ(plain->transform.Children().size(), 2u);  // not rewarded: untouched

    // Gives the reward images the colour of transparentRewardIcon, so here their alpha ends at
    // 0.25.
    tool->TurnAlfaToZero();
    for (SceneObject* icon : {withChild, bare}) EXPECT_EQ(icon->GetComponent<Image>()->color, Color(1, 1, 1, 0.25f));
}

}  // namespace
