/*
 * Draws the sum in two steps: it picks an answer that is not ruled out, then splits it at random
 * into two terms that both stay in range.
 */
#include "toolkit/popup/sum_question.h"

#include <algorithm>

#include "engine/math/random.h"

namespace StudioWorbel::Tools {

std::vector<int> SumQuestion::Candidates(int lastAnswer, const std::vector<int>& year) {
    std::vector<int> ruledOut{lastAnswer};
    // The size check keeps a lone digit from being paired with itself; an empty year rules nothing
    // out.
    for (size_t i = 0; i < year.size() && year.size() > 1; ++i)
        ruledOut.push_back(year[i] * 10 + year[(i + 1) % year.size()]);
    std::vector<int> out;
    for (int s = kLowestAnswer; s <= kHighestAnswer; ++s)
        if (std::find(ruledOut.begin(), ruledOut.end(), s) == ruledOut.end()) out.push_back(s);
    return out;
}

SumQuestion SumQuestion::Draw(int lastAnswer, const std::vector<int>& year) {
    const std::vector<int> candidates = Candidates(lastAnswer, year);
    // At most five answers are ruled out of twenty: the list is never empty.
    const int answer =
        candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    SumQuestion q;
    // These bounds keep b in range too: answer 30 lets a run from 10 to 20, answer 40 allows only
    // 20. The + 1 is there because Range leaves out its upper end.
    q.a = Engine::Random::Range(std::max(kSmallest, answer - kLargest),
                                std::min(kLargest, answer - kSmallest) + 1);
    q.b = answer - q.a;
    return q;
}

}  // namespace StudioWorbel::Tools
