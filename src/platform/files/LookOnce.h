#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// While one lives on a thread, each question about the file system that a
// launch's plan asks again and again (where a drive leads, which host path
// a DOS path names, whether another user can change a path) is answered
// once: a plan asks them about the same folders for every file it loads.
// The answers are the first look's for as long as the scope lives, and
// none is kept after it. Scopes nest: only the outermost keeps answers.
class LookOnce {
public:
    LookOnce();
    ~LookOnce();
    LookOnce(const LookOnce&) = delete;
    LookOnce& operator=(const LookOnce&) = delete;

private:
    bool outermost_;
};

namespace looked {

// The key of a question (kind, about the parts of key) in a buffer of this
// thread's, made again for every question: looking up an answer allocates
// nothing.
const std::string& keyOf(const char* kind, std::initializer_list<std::string_view> key);
// The answer kept for key in this thread's scope, alive as long as the
// scope; null when there is no scope or no answer yet.
const void* find(const std::string& key);
// Keeps an answer in this thread's scope, where there is one.
void keep(std::string key, std::shared_ptr<void> answer);
bool inScope();

} // namespace looked

// The answer to a question (kind, about key: its parts, as a path and the
// user who asks): made by ask the first time in a scope, and the same
// after; made every time outside one. A question that throws keeps nothing.
template <class Answer, class Ask>
Answer lookOnce(const char* kind, std::initializer_list<std::string_view> key, Ask ask) {
    if (!looked::inScope())
        return ask();
    const std::string& whole = looked::keyOf(kind, key);
    if (const void* kept = looked::find(whole))
        return *static_cast<const Answer*>(kept);
    std::string asked = whole; // ask may ask questions of its own
    Answer answer = ask();
    looked::keep(std::move(asked), std::make_shared<Answer>(answer));
    return answer;
}

} // namespace platform
