/*
 * Runs the joined tickers once per pass, the first group before the second and in order of joining
 * within a group. Joining finds or creates the world's runner, while leaving only looks for one.
 * Entries are blanked on leaving and erased later, so a ticker may join or leave while the pass is
 * running.
 */
#include "platform/core/after_update_phase.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/safe_call.h"
#include "platform/core/world.h"

namespace platform {

namespace {

// Must cover every AfterUpdateGroup value, since the value is used as an index into lists_.
constexpr int kGroups = 2;

// One runner per world, owned by the world and freed after its objects.
class PhaseRunner final : public FrameSubsystem {
public:
    struct Entry {
        Ref<Component> owner;
        AfterUpdateTicker* ticker = nullptr;
    };

    void afterUpdate() override {
        ++iterating_;
        for (auto& list : lists_) {
            // Fixed before the loop: a ticker that joins this list during the pass waits for the
            // next one. The loop uses indexes, not iterators, because such a join can reallocate
            // the vector.
            const size_t n = list.size();
            for (size_t i = 0; i < n; ++i) {
                AfterUpdateTicker* ticker = list[i].ticker;
                Component* owner = list[i].owner.get();
                if (!ticker || !owner || owner->isDestroyed()) continue;
                safeCall(*owner, "afterUpdate", [ticker] { ticker->tickAfterUpdate(); });
            }
        }
        --iterating_;
        compact();
    }

    void join(Component& owner, AfterUpdateTicker& ticker, int group) {
        for (auto& list : lists_)
            for (const Entry& e : list)
                if (e.ticker == &ticker) return;
        lists_[group].push_back({&owner, &ticker});
    }

    void leave(AfterUpdateTicker& ticker) {
        for (auto& list : lists_)
            for (Entry& e : list)
                if (e.ticker == &ticker) {
                    e.ticker = nullptr;
                    e.owner = nullptr;
                    dirty_ = true;
                }
        compact();
    }

private:
    void compact() {
        // Erasing during a pass would shift the entries under its index and skip one; dirty_ stays
        // set, and afterUpdate comes back here when it is done.
        if (iterating_ || !dirty_) return;
        for (auto& list : lists_) std::erase_if(list, [](const Entry& e) { return e.ticker == nullptr; });
        dirty_ = false;
    }

    std::vector<Entry> lists_[kGroups];
    int iterating_ = 0;
    bool dirty_ = false;
};

PhaseRunner* runnerOf(World& world, bool create) {
    if (auto* r = world.findSubsystem<PhaseRunner>()) return r;
    if (!create) return nullptr;
    return static_cast<PhaseRunner*>(&world.adoptSubsystem(std::make_unique<PhaseRunner>()));
}

}  // namespace

void joinAfterUpdate(Component& owner, AfterUpdateTicker& ticker, AfterUpdateGroup group) {
    runnerOf(owner.world(), true)->join(owner, ticker, static_cast<int>(group));
}

void leaveAfterUpdate(Component& owner, AfterUpdateTicker& ticker) {
    if (PhaseRunner* r = runnerOf(owner.world(), false)) r->leave(ticker);
}

}  // namespace platform
