// Off-mesh links added at run time: crossing a 12 m height gap both ways, one-way links, ends that follow a
// moving target, crossings by hand with the transform moved from outside, and what agents report on a link.
#include "engine/core/Objects.h"
#include "engine/nav/NavMeshLink.h"
#include "tests/engine/nav/NavTestLevel.h"

using namespace engine;
using vs::test::BoxFromTo;
using vs::test::FlatDistance;
using vs::test::Floor;

namespace {

/// Low ground (x in [0, 10], top at 0) and, across a 4 m gap, a platform 12 m higher (x in [14, 24], top at 12).
/// Nothing walkable joins them.
class GapLevel : public vs::test::NavTest {
protected:
    static constexpr float kHeight = 12.0f;
    const Vector3 low{2, 0, 5};
    const Vector3 high{20, kHeight, 5};
    const Vector3 linkStart{9.5f, 0, 5};
    const Vector3 linkEnd{14.5f, kHeight, 5};

    void SetUp() override {
        NavTest::SetUp();
        Build({Floor(0, 0, 10, 10), BoxFromTo({14, 0, 0}, {24, kHeight, 10})});
    }

    /// A link component on its own object, between two marker objects.
    NavMeshLink* AddLink(const Vector3& from, const Vector3& to, bool bidirectional = true) {
        SceneObject* a = SceneObject::Create("link start");
        a->transform.SetPosition(from);
        SceneObject* b = SceneObject::Create("link end");
        b->transform.SetPosition(to);
        NavMeshLink* link = SceneObject::Create("link")->AddComponent<NavMeshLink>();
        link->startTransform = &a->transform;
        link->endTransform = &b->transform;
        link->SetBidirectional(bidirectional);
        link->UpdatePositions();
        return link;
    }

    /// Walks `agent` to `goal`; records whether it was seen on `link` and the link data it reported there.
    struct Walk {
        bool arrived = false;
        bool crossed = false;
        OffMeshLinkData seen;
    };
    Walk WalkTo(NavMeshAgent* agent, const Vector3& goal) {
        Walk w;
        if (!agent->SetDestination(goal)) return w;
        w.arrived = RunUntil([&] { return !agent->HasPath(); }, 30.0f, [&] {
            if (agent->IsOnOffMeshLink() && !w.crossed) {
                w.crossed = true;
                w.seen = agent->CurrentOffMeshLinkData();
            }
        });
        return w;
    }
};

TEST_F(GapLevel, WithoutALinkTheOtherSideIsUnreachable) {
    NavMeshAgent* agent = Spawn(low);
    ASSERT_TRUE(agent->SetDestination(high));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
}

TEST_F(GapLevel, LinkIsCrossedInBothDirections) {
    NavMeshLink* link = AddLink(linkStart, linkEnd);
    ASSERT_TRUE(link->IsConnected());
    const OffMeshLinkData ends = link->Data();
    EXPECT_NEAR(ends.startPos.y, 0.0f, 2 * settings.cellHeight);
    EXPECT_NEAR(ends.endPos.y, kHeight, 2 * settings.cellHeight);

    struct Case {
        Vector3 from, to;
        bool reverse;
    };
    const Case cases[] = {{low, high, false}, {high, low, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reverse ? "down" : "up");
        NavMeshAgent* agent = Spawn(c.from);
        ASSERT_TRUE(agent->SetDestination(c.to));
        EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
        const OffMeshLinkData next = agent->NextOffMeshLinkData();
        EXPECT_TRUE(next.valid);
        EXPECT_EQ(next.id, link->Id());
        // The path's corners include both link ends, in the order of travel.
        const NavMeshPath path = agent->Path();
        const Vector3 first = c.reverse ? ends.endPos : ends.startPos;
        const Vector3 second = c.reverse ? ends.startPos : ends.endPos;
        auto at = [&](const Vector3& p) {
            for (size_t i = 0; i < path.corners.size(); ++i)
                if (Vector3::Distance(path.corners[i], p) < 1e-3f) return static_cast<int>(i);
            return -1;
        };
        ASSERT_GE(at(first), 0);
        EXPECT_EQ(at(second), at(first) + 1);

        const Walk w = WalkTo(agent, c.to);
        EXPECT_TRUE(w.arrived);
        EXPECT_TRUE(w.crossed);
        EXPECT_TRUE(w.seen.valid && w.seen.activated);
        EXPECT_EQ(w.seen.id, link->Id());
        EXPECT_EQ(w.seen.owner.Get(), link);
        EXPECT_EQ(w.seen.linkType, OffMeshLinkType::Manual);
        EXPECT_LT(Vector3::Distance(w.seen.startPos, first), 1e-3f);
        EXPECT_LT(Vector3::Distance(w.seen.endPos, second), 1e-3f);
        EXPECT_FALSE(agent->IsOnOffMeshLink());
        EXPECT_LT(FlatDistance(agent->GetTransform().Position(), c.to), 0.05f);
        EXPECT_NEAR(agent->GetTransform().Position().y, c.to.y, 2 * settings.cellHeight);
        DestroyImmediate(&agent->Owner());
    }
}

TEST_F(GapLevel, OneWayLinkIsNotUsedBackwards) {
    AddLink(linkStart, linkEnd, /*bidirectional=*/false);
    NavMeshAgent* up = Spawn(low);
    ASSERT_TRUE(up->SetDestination(high));
    EXPECT_EQ(up->PathStatus(), NavMeshPathStatus::Complete);
    NavMeshAgent* down = Spawn(high);
    ASSERT_TRUE(down->SetDestination(low));
    EXPECT_EQ(down->PathStatus(), NavMeshPathStatus::Partial);
}

TEST_F(GapLevel, DeactivatedOrRemovedLinkIsNotUsed) {
    NavMeshLink* link = AddLink(linkStart, linkEnd);
    NavMeshAgent* agent = Spawn(low);
    link->SetActivated(false);
    ASSERT_TRUE(agent->SetDestination(high));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
    link->SetActivated(true);
    ASSERT_TRUE(agent->SetDestination(high));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    link->SetEnabled(false);
    EXPECT_FALSE(link->Id().IsSet());
    EXPECT_EQ(world->LinkCount(), 0);
    ASSERT_TRUE(agent->SetDestination(high));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
}

TEST_F(GapLevel, LinkEndFollowingAMovingTargetIsReAimedByTheUpdateCall) {
    // The end follows a target on the platform; it moves only when UpdatePositions is called.
    SceneObject* target = SceneObject::Create("target");
    target->transform.SetPosition({16, kHeight, 2});
    SceneObject* anchor = SceneObject::Create("anchor");
    anchor->transform.SetPosition(linkStart);
    NavMeshLink* link = SceneObject::Create("link")->AddComponent<NavMeshLink>();
    link->startTransform = &anchor->transform;
    link->endTransform = &target->transform;
    Step(1);  // its first frame reads the ends once more
    EXPECT_LT(FlatDistance(link->Data().endPos, {16, 0, 2}), 1e-3f);

    target->transform.SetPosition({16, kHeight, 8});
    Step(3);
    EXPECT_LT(FlatDistance(link->Data().endPos, {16, 0, 2}), 1e-3f) << "moved without an update";
    link->UpdatePositions();
    EXPECT_LT(FlatDistance(link->Data().endPos, {16, 0, 8}), 1e-3f);

    // An agent that is already crossing lands where the end is when it arrives, not where it was at take-off.
    NavMeshAgent* agent = Spawn(low);
    agent->speed = 5.0f;
    ASSERT_TRUE(agent->SetDestination({22, kHeight, 5}));
    ASSERT_TRUE(RunUntil([&] { return agent->IsOnOffMeshLink(); }, 10.0f));
    target->transform.SetPosition({16, kHeight, 3});
    link->UpdatePositions();
    Vector3 landing;
    ASSERT_TRUE(RunUntil([&] { return !agent->IsOnOffMeshLink(); }, 10.0f,
                         [&] { landing = agent->GetTransform().Position(); }));
    EXPECT_LT(FlatDistance(landing, {16, 0, 3}), agent->speed * 0.02f + 1e-3f);
    EXPECT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 10.0f));
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {22, kHeight, 5}), 0.05f);
}

TEST_F(GapLevel, LinkFromTheAgentToAMovingTargetIsCrossedAtOnceAndFollowsIt) {
    // A chaser adds a link from itself to its target and re-aims it every frame, as it sets its destination.
    SceneObject* target = SceneObject::Create("target");
    target->transform.SetPosition({18, kHeight, 2});
    NavMeshAgent* agent = Spawn({9.3f, 0, 5});
    NavMeshLink* link = agent->Owner().AddComponent<NavMeshLink>();
    link->startTransform = &agent->GetTransform();
    link->endTransform = &target->transform;
    link->UpdatePositions();
    bool crossed = false;
    const bool caught = RunUntil(
        [&] { return crossed && !agent->IsOnOffMeshLink(); }, 10.0f, [&] {
            target->transform.Translate({0, 0, 0.01f}, Space::World);  // stays on the platform
            link->UpdatePositions();
            agent->SetDestination(target->transform.Position());
            crossed = crossed || agent->IsOnOffMeshLink();
        });
    ASSERT_TRUE(caught);
    // Landed where the target was when the crossing ended, within one frame of its motion.
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), target->transform.Position()),
              agent->speed * 0.02f + 0.01f + 1e-3f);
    EXPECT_NEAR(agent->GetTransform().Position().y, kHeight, 2 * settings.cellHeight);
}

TEST_F(GapLevel, AutomaticLinkUpdatesFollowTheTargetEveryFrame) {
    SceneObject* target = SceneObject::Create("target");
    target->transform.SetPosition({16, kHeight, 2});
    NavMeshLink* link = SceneObject::Create("link")->AddComponent<NavMeshLink>();
    link->startPoint = linkStart;
    link->endTransform = &target->transform;
    link->autoUpdatePositions = true;
    Step(1);
    EXPECT_LT(FlatDistance(link->Data().endPos, {16, 0, 2}), 1e-3f);
    target->transform.SetPosition({18, kHeight, 7});
    Step(1);
    EXPECT_LT(FlatDistance(link->Data().endPos, {18, 0, 7}), 1e-3f);
    // Without a start transform the start is the link object's own point.
    EXPECT_LT(FlatDistance(link->Data().startPos, linkStart), 2 * settings.cellSize);
}

TEST_F(GapLevel, ManualCrossingAcceptsAnOutsideMoveAndEndsWithTheCompleteCall) {
    NavMeshLink* link = AddLink(linkStart, linkEnd);
    const OffMeshLinkData ends = link->Data();
    NavMeshAgent* agent = Spawn(low);
    agent->autoTraverseOffMeshLink = false;
    ASSERT_TRUE(agent->SetDestination(high));
    ASSERT_TRUE(RunUntil([&] { return agent->IsOnOffMeshLink(); }, 10.0f));
    // It waits at the start.
    Step(20);
    EXPECT_TRUE(agent->IsOnOffMeshLink());
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), ends.startPos), 0.06f);
    EXPECT_EQ(agent->Velocity(), Vector3::zero);
    EXPECT_TRUE(agent->HasPath());

    // Game code carries it across (a jump) and the agent does not pull it back.
    const Vector3 midAir{12, 7, 5};
    agent->GetTransform().SetPosition(midAir);
    Step(5);
    EXPECT_EQ(agent->GetTransform().Position(), midAir);
    EXPECT_TRUE(agent->IsOnOffMeshLink());

    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->IsOnOffMeshLink());
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_LT(Vector3::Distance(agent->NextPosition(), ends.endPos), 1e-3f);
    EXPECT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 10.0f));
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), high), 0.05f);
}

TEST_F(GapLevel, AutomaticCrossingContinuesFromAnOutsideMove) {
    const OffMeshLinkData ends = AddLink(linkStart, linkEnd)->Data();
    NavMeshAgent* agent = Spawn(low);
    ASSERT_TRUE(agent->SetDestination(high));
    ASSERT_TRUE(RunUntil([&] { return agent->IsOnOffMeshLink(); }, 10.0f));
    // Snapped close to the landing by game code: the crossing goes on from there and finishes at once.
    const Vector3 nearEnd = ends.endPos - Vector3{0, agent->speed * 0.02f * 0.5f, 0};
    agent->GetTransform().SetPosition(nearEnd);
    Step(1);
    EXPECT_FALSE(agent->IsOnOffMeshLink());
    EXPECT_NEAR(agent->GetTransform().Position().y, kHeight, 2 * settings.cellHeight);
}

TEST_F(GapLevel, LinksReconnectAfterTheMeshUnderThemIsRebuilt) {
    NavMeshLink* link = AddLink(linkStart, linkEnd);
    ASSERT_TRUE(link->IsConnected());
    auto extra = std::make_shared<NavMeshData>(settings);
    ASSERT_TRUE(world->AddData(extra));
    // Only the low ground is rebuilt (in a newer data set); the link's start polygon is a new one now.
    ASSERT_TRUE(world->UpdateData(*extra, {Floor(0, 0, 10, 10)}, Bounds({5, 0, 5}, {10, 2, 10})));
    EXPECT_TRUE(link->IsConnected());
    NavMeshAgent* agent = Spawn(low);
    ASSERT_TRUE(agent->SetDestination(high));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
}

}  // namespace
