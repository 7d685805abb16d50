#pragma once

namespace platform {

// Makes screen readers meet every drop-down list by the name its row's label
// gives it, with its text as its value. (On this host Qt names a drop-down
// list after its current text, so a Skill Level box holding "Nightmare" is
// announced as "Nightmare".) Its parts and actions stay as Qt gives them:
// the list and the edit field as children, opening the list as its action.
// Installed once; later calls do nothing.
void nameBoxesByTheirLabels();

} // namespace platform
