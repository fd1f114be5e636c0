// SumQuestion: the parental check's second step, a sum written in words ("twelve plus seventeen") whose
// two-digit answer is typed on the keypad. A child who cannot read yet cannot answer it, and one who
// watched cannot copy it: every request draws a new sum from the engine's seeded generator, never with
// the answer asked last time (stored as "parentalLastSum"), nor with an answer that retyping the year just
// entered would give (any two neighbouring digits of it, read round: 1985 rules out 19, 98, 85 and 51).
//
//     SumQuestion q = SumQuestion::Draw(lastAnswer, {1, 9, 8, 5});   // q.a + q.b == q.answer()
#pragma once

#include <vector>

namespace StudioWorbel::Tools {

struct SumQuestion {
    static constexpr int kSmallest = 1;  // each term
    static constexpr int kLargest = 20;
    static constexpr int kLowestAnswer = 21;  // two digits, never the "19" or "20" a year starts with
    static constexpr int kHighestAnswer = 2 * kLargest;

    int a = 0;
    int b = 0;
    int answer() const { return a + b; }

    // Draws with Engine::Random. `lastAnswer` (0 for none) and the neighbouring pairs of `year` are left out.
    static SumQuestion Draw(int lastAnswer, const std::vector<int>& year);
    // The answers Draw may give for these exclusions (for tests and tools).
    static std::vector<int> Candidates(int lastAnswer, const std::vector<int>& year);
};

}  // namespace StudioWorbel::Tools
