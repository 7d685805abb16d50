/*
 * Turns the saved game and demo picked in Extras into launch switches, and judges whether a typed
 * demo name can be used. saveAndDemoLines appends DemoName as it stands, so a name has to pass
 * demoNameProblem before it gets there.
 */
#include "plan/SavesAndDemos.h"

#include "plan/LaunchChoices.h"
#include "platform/Failure.h"

const std::vector<std::string>& demoEntries() {
    static const std::vector<std::string> entries = {"None", "Record", "Play Back", "Time It"};
    return entries;
}

std::vector<std::string> saveAndDemoLines(const LaunchChoices& choices) {
    std::vector<std::string> lines;
    // Slot 0 is a real saved game; a negative value means none is picked.
    if (choices.extras.SavedGame >= 0)
        lines.push_back(" -loadgame " + std::to_string(choices.extras.SavedGame));
    switch (choices.extras.Demo) {
    case DemoUse::None:
        break;
    case DemoUse::Record:
        lines.push_back(" -record " + choices.extras.DemoName);
        break;
    case DemoUse::PlayBack:
        lines.push_back(" -playdemo " + choices.extras.DemoName);
        break;
    case DemoUse::TimeIt:
        lines.push_back(" -timedemo " + choices.extras.DemoName);
        break;
    }
    return lines;
}

bool playsDemoBack(const LaunchChoices& choices) {
    return choices.extras.Demo == DemoUse::PlayBack || choices.extras.Demo == DemoUse::TimeIt;
}

std::string demoNameProblem(std::string_view name) {
    if (name.empty())
        return "A demo needs a name: type one in Demo Name, 1 to 8 letters or digits, such as "
               "DEMO1.";
    // Plain ASCII ranges leave no room for the locale, and the size counts bytes: "DEMO1" passes,
    // "DEMO.1" fails on its dot, "LONGDEMO1" on its nine characters.
    bool plain = name.size() <= 8;
    for (const char c : name)
        plain =
            plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (plain)
        return {};
    return "The demo name \"" + platform::Failure::printable(std::string(name)) +
           "\" cannot be used: a demo's name is 1 to 8 letters or digits, with no dot, space or "
           "other sign (the DOS games refuse anything else). Type one such as DEMO1.";
}
