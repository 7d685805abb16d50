#include "platform/files/LookOnce.h"

#include <unordered_map>

namespace platform {

namespace {

// This thread's answers while a scope lives; null otherwise.
thread_local std::unordered_map<std::string, std::shared_ptr<void>>* answers = nullptr;

} // namespace

LookOnce::LookOnce() : outermost_(answers == nullptr) {
    if (outermost_)
        answers = new std::unordered_map<std::string, std::shared_ptr<void>>;
}

LookOnce::~LookOnce() {
    if (outermost_) {
        delete answers;
        answers = nullptr;
    }
}

namespace looked {

bool inScope() {
    return answers != nullptr;
}

const std::string& keyOf(const char* kind, std::initializer_list<std::string_view> key) {
    thread_local std::string whole;
    whole.assign(kind).append(1, '\n');
    for (const std::string_view part : key) {
        if (&part != key.begin())
            whole.append(1, '\0');
        whole.append(part);
    }
    return whole;
}

const void* find(const std::string& key) {
    if (!answers)
        return nullptr;
    const auto it = answers->find(key);
    return it == answers->end() ? nullptr : it->second.get();
}

void keep(std::string key, std::shared_ptr<void> answer) {
    if (answers)
        answers->emplace(std::move(key), std::move(answer));
}

} // namespace looked

} // namespace platform
