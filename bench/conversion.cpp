// Integer text conversion: nanoseconds per call over a mixed corpus, and over
// its decimal part beside std::from_chars on the same strings.
// usage: rimo-bench-conversion RUNS

#include "benchstats.h"

#include "integertext.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the whole corpus the given number of times under one pair of clock readings, since a single
// call is too short to time alone. The cost of the loop is part of the result.
template<typename F>
double nanosecondsPerCall(const std::vector<std::string> &corpus, int rounds, F &&convert)
{
    // Wide enough for the sum: 200 rounds of 1000 values of at most 2^31 in size stay below 5e14.
    std::int64_t sink = 0;
    const auto t0 = Clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const std::string &text : corpus)
            sink += convert(text);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    // Keep the work observable so it is not optimised away.
    if (sink == 42)
        std::printf(" ");
    return ns / (double(rounds) * double(corpus.size()));
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    // A fixed seed makes the same library build the same corpus at every start.
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::int64_t> any(-2147483648LL, 2147483647LL);
    std::uniform_int_distribution<int> small(-50, 500);

    std::vector<std::string> decimal;
    // Odd places take the full 32-bit range, even ones -50 to 500, so long and short numbers come
    // in equal parts.
    for (int i = 0; i < 1000; ++i)
        decimal.push_back(std::to_string(i % 2 ? any(random) : small(random)));

    std::vector<std::string> mixed = decimal;
    const char *const marks[] = {"$", "0x", "X", "%", "&"};
    for (int i = 0; i < 400; ++i) {
        // The cast wraps negative values modulo 2^32: -1 is written as FFFFFFFF in hexadecimal.
        const auto value = static_cast<std::uint32_t>(any(random));
        // The longest text is the binary one: a mark, 32 digits and the closing zero, 34 bytes.
        char buffer[40];
        // Of every five strings three are hexadecimal, one octal and one binary. i % 3 reaches
        // only the first three marks; i = 5, for example, gives "X".
        switch (i % 5) {
        case 0: case 1: case 2:
            std::snprintf(buffer, sizeof buffer, "%s%X", marks[i % 3], value);
            break;
        case 3:
            std::snprintf(buffer, sizeof buffer, "&%o", value);
            break;
        default: {
            std::string bits = "%";
            for (int b = 31; b >= 0; --b)
                bits += (value >> b) & 1 ? '1' : '0';
            std::snprintf(buffer, sizeof buffer, "%s", bits.c_str());
        }
        }
        mixed.emplace_back(buffer);
    }
    const char *const refusals[] = {"", " ", "12 ", "abc", "2147483648", "$", "1e5", "--1", "0x", "два"};
    // Each string goes in 20 times, making an eighth of the 1600. Those that StrToInt rejects add
    // a throw and a catch to the mixed figure.
    for (int i = 0; i < 200; ++i)
        mixed.emplace_back(refusals[i % 10]);
    // Spreads the kinds out; the decimal corpus is a separate vector and keeps its order.
    std::shuffle(mixed.begin(), mixed.end(), random);

    const auto ours = [](const std::string &text) -> std::int64_t {
        try {
            return rimo::StrToInt(text);
        } catch (const rimo::EConvertError &) {
            return -1;
        }
    };
    // On failure from_chars would leave the value at 0, but the decimal corpus holds only numbers
    // that fit.
    const auto fromChars = [](const std::string &text) -> std::int64_t {
        std::int32_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };

    std::vector<double> mixedTimes, decimalTimes, fromCharsTimes, ratios;
    for (int run = 0; run < runs; ++run) {
        mixedTimes.push_back(nanosecondsPerCall(mixed, 50, ours));
        // Both are timed back to back, so a slow spell of the machine tends to touch both sides of
        // the ratio.
        const double a = nanosecondsPerCall(decimal, 200, ours);
        const double b = nanosecondsPerCall(decimal, 200, fromChars);
        decimalTimes.push_back(a);
        fromCharsTimes.push_back(b);
        ratios.push_back(a / b);
    }
    bench::row("conversion.mixed", "ns/call", mixedTimes);
    bench::row("conversion.decimal", "ns/call", decimalTimes);
    bench::row("conversion.decimal.from_chars", "ns/call", fromCharsTimes);
    bench::row("conversion.decimal.ratio(pairwise)", "x", ratios);
    bench::ratio("conversion.decimal/from_chars",
                 bench::figures(decimalTimes).median / bench::figures(fromCharsTimes).median, "<=2.0");
    return 0;
}
