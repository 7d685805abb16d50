#pragma once

#include "platform/Failure.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// What long work (hashing, unpacking) tells as it goes, and how the player
// stops it: advance() says how far it is, and returns false once the
// player has cancelled, after which the work stops and leaves nothing.
class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    virtual bool advance(std::uint64_t done, std::uint64_t total) = 0;
};

// Work the player cancelled; its message says what was left undone.
class Cancelled : public Failure {
public:
    using Failure::Failure;
};

// Carries out long work: what is the work in the player's words ("Unpacking
// mod.zip"). Where none is given, the work runs on the calling thread and
// cannot be cancelled; a dialog gives one that runs it off the GUI thread
// with a progress dialog and Cancel (platform/widgets/WorkDialog). A
// failure of the work comes out of the call as it was thrown.
using WorkRunner =
    std::function<void(const std::string& what, const std::function<void(WorkProgress&)>& work)>;

// Runs work at once on this thread, where no runner is given.
void runWork(const WorkRunner& runner, const std::string& what,
             const std::function<void(WorkProgress&)>& work);

} // namespace platform
