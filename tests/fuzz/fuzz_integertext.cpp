// libFuzzer target: the integer conversion must agree with the plain reference
// on every input, in value and in refusal, and refuse with the exact message.

#include "integertext.h"
#include "referenceint.h"
#include "scenarios.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = reference::strToInt(text);
    try {
        const std::int32_t value = rimo::StrToInt(text);
        if (!expected || *expected != value)
            std::abort();
        if (rimo::StrToInt(rimo::IntToStr(value)) != value)
            std::abort();
    } catch (const rimo::EConvertError &error) {
        if (expected)
            std::abort();
        if (error.message() != ScenarioTexts::invalidInteger(text))
            std::abort();
    }
    return 0;
}
