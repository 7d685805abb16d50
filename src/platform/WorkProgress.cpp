#include "platform/WorkProgress.h"

namespace platform {

namespace {

// Work on the calling thread: told nothing, never cancelled.
class Unwatched : public WorkProgress {
public:
    bool advance(std::uint64_t, std::uint64_t) override { return true; }
};

} // namespace

void runWork(const WorkRunner& runner, const std::string& what,
             const std::function<void(WorkProgress&)>& work) {
    if (runner) {
        runner(what, work);
        return;
    }
    Unwatched unwatched;
    work(unwatched);
}

} // namespace platform
