#pragma once

#include <memory>
#include <string>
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

// The answer kept for key in this thread's scope; null when there is no
// scope or no answer yet.
std::shared_ptr<void> find(const std::string& key);
// Keeps an answer in this thread's scope, where there is one.
void keep(const std::string& key, std::shared_ptr<void> answer);
bool inScope();

} // namespace looked

// The answer to a question (kind, about key): made by ask the first time
// in a scope, and the same after; made every time outside one. A question
// that throws keeps nothing.
template <class Answer, class Ask>
Answer lookOnce(const char* kind, const std::string& key, Ask ask) {
    if (!looked::inScope())
        return ask();
    std::string whole;
    whole.reserve(std::char_traits<char>::length(kind) + 1 + key.size());
    whole.append(kind).append(1, '\n').append(key);
    if (const std::shared_ptr<void> kept = looked::find(whole))
        return *static_cast<const Answer*>(kept.get());
    Answer answer = ask();
    looked::keep(whole, std::make_shared<Answer>(answer));
    return answer;
}

} // namespace platform
