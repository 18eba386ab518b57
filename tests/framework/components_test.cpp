#include "app/framework/class_info.h"
#include "app/framework/data_module.h"
#include "app/framework/form_resources.h"
#include "app/framework/timer.h"
#include "tests/framework/support/framework_fixture.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace kalvo {
namespace {

// Runs messages until `done` or the time is up.
template <class Done> bool WaitFor(Done done, int limit_ms = 2000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > DWORD(limit_ms))
            return false;
        test::PumpMessages(1);
    }
    return true;
}

using ComponentsTest = test::FrameworkTest;

TEST_F(ComponentsTest, OwnerFreesItsComponentsAndNamesAreUnique) {
    auto* owner = new TComponent(nullptr);
    auto* first = new TComponent(owner);
    first->SetName("First");
    auto* second = new TComponent(owner);
    EXPECT_THROW(second->SetName("First"), std::invalid_argument);
    second->SetName("Second");
    EXPECT_EQ(owner->FindComponent("Second"), second);
    delete first; // a component freed early leaves its owner's list
    EXPECT_EQ(owner->Components().size(), 1u);
    EXPECT_EQ(owner->FindComponent("First"), nullptr);
    delete owner; // frees Second; ASan or a crash would show a double free
}

// Keeps a pointer to a component it does not own and forgets it when told; writes down
// every component it hears of.
class THolder : public TComponent {
public:
    using TComponent::TComponent;
    void Hold(TComponent* target) {
        if (held)
            held->RemoveFreeNotification(this);
        held = target;
        if (target)
            target->FreeNotification(this);
    }
    TComponent* held = nullptr;
    std::vector<TComponent*> told;
    // Destroyed when this one hears of its target's end.
    TComponent* free_when_told = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation != opRemove)
            return;
        told.push_back(component);
        if (component == held)
            held = nullptr;
        delete std::exchange(free_when_told, nullptr);
    }
};

// A component asks to hear of another's end: it is told once, whichever of the two goes
// first, and a request taken back is not answered. Requests each way are independent.
TEST_F(ComponentsTest, FreeNotificationTellsThoseThatAsked) {
    {
        auto* target = new TComponent(nullptr);
        THolder holder(nullptr);
        holder.Hold(target);
        holder.Hold(target); // asking twice asks once
        delete target;
        EXPECT_EQ(holder.held, nullptr);
        EXPECT_EQ(holder.told, std::vector<TComponent*>{target});
    }
    {
        // The holder goes first; the target's end then tells only the holder still there.
        auto* target = new TComponent(nullptr);
        auto* first = new THolder(nullptr);
        THolder second(nullptr);
        first->Hold(target);
        second.Hold(target);
        delete first;
        EXPECT_TRUE(second.told.empty());
        delete target;
        EXPECT_EQ(second.told, std::vector<TComponent*>{target});
        EXPECT_EQ(second.held, nullptr);
    }
    {
        // Holding another: the first target's end is no longer news.
        auto* old_target = new TComponent(nullptr);
        TComponent new_target(nullptr);
        THolder holder(nullptr);
        holder.Hold(old_target);
        holder.Hold(&new_target);
        delete old_target;
        EXPECT_TRUE(holder.told.empty());
        EXPECT_EQ(holder.held, &new_target);
    }
    {
        // Each asks about the other; one takes its request back, the other's stands.
        auto* a = new THolder(nullptr);
        THolder b(nullptr);
        a->Hold(&b);
        b.Hold(a);
        a->Hold(nullptr);
        delete a;
        EXPECT_EQ(b.held, nullptr) << "b asked and is told";
        EXPECT_EQ(b.told.size(), 1u);
    }
    {
        // One that hears first frees another that asked too: that one is not told.
        auto* target = new TComponent(nullptr);
        auto* first = new THolder(nullptr);
        auto* second = new THolder(nullptr);
        THolder watches_first(nullptr);
        THolder watches_second(nullptr);
        first->Hold(target);
        second->Hold(target);
        watches_first.Hold(first);
        watches_second.Hold(second);
        first->free_when_told = second;
        second->free_when_told = first;
        delete target;
        // Whichever heard first freed the other.
        ASSERT_EQ(watches_first.told.size() + watches_second.told.size(), 1u);
        THolder* survivor = watches_first.told.empty() ? first : second;
        EXPECT_EQ(survivor->told, std::vector<TComponent*>{target});
        EXPECT_EQ(survivor->free_when_told, nullptr);
        delete survivor;
    }
}

TEST_F(ComponentsTest, TimerTicksWhileEnabledAndSurvivesAFailingHandler) {
    std::wstring reported;
    app.OnException = [&](const std::wstring& text) {
        reported = text;
    };
    TTimer timer(nullptr);
    timer.SetInterval(20);
    int ticks = 0;
    timer.OnTimer = [&](TComponent*) {
        if (++ticks == 2)
            throw std::runtime_error("tick failed");
    };
    EXPECT_TRUE(WaitFor([&] { return ticks >= 4; }));
    EXPECT_EQ(reported, L"tick failed");
    timer.SetEnabled(false);
    const int stopped_at = ticks;
    test::PumpMessages(10); // 100 ms: five intervals
    EXPECT_EQ(ticks, stopped_at);
}

class TTestModule : public TDataModule {
public:
    using TDataModule::TDataModule;
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TTestModule>("TTestModule", &TDataModule::StaticClassInfo()).Build();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    THandlers Handlers() {
        return {{{"ModuleCreate",
                  [this](TComponent*) {
                      created = true;
                  }},
                 {"Tick", [this](TComponent*) {
                      ++ticks;
                  }}}};
    }
    bool created = false;
    int ticks = 0;
};

// The definition is a resource of the test program (tests/framework/definitions).
TEST_F(ComponentsTest, DataModuleReadFromAResourceRunsOnCreateAndItsTimer) {
    RegisterComponentClass(TTimer::StaticClassInfo());
    TTestModule module(nullptr);
    ReadFormResource(module, "test_module", module.Handlers());
    EXPECT_FALSE(module.created) << "OnCreate runs when the owner says so, after reading";
    module.DoCreate();
    EXPECT_TRUE(module.created);

    auto* ticker = dynamic_cast<TTimer*>(module.FindComponent("Ticker"));
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->Interval(), 30u);
    test::PumpMessages(8);
    EXPECT_EQ(module.ticks, 0) << "disabled in the definition";
    ticker->SetEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return module.ticks >= 2; }));

    EXPECT_THROW(FormResourceText("no_such_form"), std::runtime_error);
}

} // namespace
} // namespace kalvo
