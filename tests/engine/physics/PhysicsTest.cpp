/*
 * Turns a spy's recorded messages into one compact line and holds the step counter that stamps
 * them.
 */
#include "tests/engine/physics/PhysicsTest.h"

namespace vs::test {

int MessageSpy::steps = 0;

std::string MessageSpy::Summary() const {
    std::string out;
    for (size_t i = 0; i < heard.size();) {
        size_t j = i + 1;
        const bool stay = heard[i].what.find("Stay") != std::string::npos;
        // Stays fold only when adjacent, with the same object and consecutive steps: steps 4, 5, 6
        // and 8 give @4-6 and then @8.
        while (stay && j < heard.size() && heard[j].what == heard[i].what && heard[j].other == heard[i].other &&
               heard[j].step == heard[j - 1].step + 1)
            ++j;
        if (!out.empty()) out += ' ';
        out += heard[i].what + ":" + heard[i].other + "@" + std::to_string(heard[i].step);
        if (j - i > 1) out += "-" + std::to_string(heard[j - 1].step);
        i = j;
    }
    return out;
}

}  // namespace vs::test
